#include "frequency/KnownWords.h"

#include <QSet>
#include <new>

#include "platform/Codepage1251.h"
#include "platform/FileLock.h"

namespace quill {

QString knownWordsPath(const FileSystem& fs) {
    return FileSystem::join(fs.userFolder(), QStringLiteral("known"));
}

void loadKnownBytes(KnownIndex& index, QByteArrayView bytes) {
    index.clear(100);
    // One word a space: room for all of them at once.
    index.reserve(std::size_t(bytes.count(' ')) + 1, std::size_t(bytes.size()));
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype stop = bytes.indexOf(' ', start);
        if (stop < 0)
            stop = bytes.size();
        // Empty pieces (leading or doubled spaces) and words that do not
        // begin with a letter are skipped by add().
        if (stop > start)
            index.add(bytes.sliced(start, stop - start));
        start = stop + 1;
    }
}

Outcome loadKnownWords(const FileSystem& fs, KnownIndex& index) {
    index.clear(100);
    const QString path = knownWordsPath(fs);
    if (!fs.fileExists(path)) {
        BinaryFile file(fs);
        if (const Outcome created = file.open(path); !created)
            return Outcome::failure(
                QStringLiteral("Не удалось создать файл известных слов.\n%1").arg(created.message()));
        return {};
    }
    const Result<QByteArray> bytes = fs.readFile(path);
    if (!bytes)
        return Outcome::failure(QStringLiteral("Не удалось прочитать файл известных слов.\n%1").arg(bytes.message()));
    try {
        loadKnownBytes(index, *bytes);
    } catch (const std::bad_alloc&) {
        // The program goes on without the known words.
        index.clear(100);
        return Outcome::failure(
            QStringLiteral("Недостаточно памяти, чтобы загрузить файл известных слов «%1».").arg(path));
    }
    return {};
}

namespace {

// Under the file's lock (held by the caller): the current file's bytes, empty
// for a missing file.  A read-only file, or one that cannot be read, is
// refused: writing now would drop the words already in it.
Result<QByteArray> readForAppend(const FileSystem& fs, const QString& path, bool existed) {
    if (!existed)
        return QByteArray();
    if (fs.isReadOnly(path)) {
        return Outcome::failure(QStringLiteral("Файл известных слов «%1» только для чтения; он оставлен как есть, "
                                               "пометки не сохранены.")
                                    .arg(path));
    }
    Result<QByteArray> read = fs.readFile(path);
    if (!read) {
        return Outcome::failure(
            QStringLiteral("Не удалось прочитать файл известных слов, пометки не сохранены.\n%1").arg(read.message()));
    }
    return read;
}

// Replaces the file with `text` followed by `added`, still under the lock.
// The file is the program's own: a link planted at its name is replaced,
// never written through.
Outcome writeAppended(const FileSystem& fs, const QString& path, QByteArray text, const QByteArray& added) {
    // Never glue a new word onto a last word that lacks its space.
    if (!text.isEmpty() && !text.endsWith(' ') && !added.isEmpty())
        text += ' ';
    text += added;
    if (const Outcome written = fs.replaceFile(path, text, FileSystem::AtLink::Replace); !written)
        return Outcome::failure(QStringLiteral("Не удалось сохранить файл известных слов.\n%1").arg(written.message()));
    return {};
}

Outcome lockFailure(const Outcome& locked) {
    return Outcome::failure(QStringLiteral("Пометки не сохранены в файл известных слов.\n%1").arg(locked.message()));
}

}  // namespace

Outcome markKnownWords(const FileSystem& fs, KnownIndex& index, const QStringList& words) {
    index.growRowBound(100);
    const QString path = knownWordsPath(fs);
    QByteArray added;
    for (const QString& word : words) {
        if (!index.add(word))
            continue;
        added += textToCp1251(word);
        added += ' ';
    }

    // Under the lock the file read is the current one, and no other writer
    // can replace it before this one's rename: nobody's words are lost.
    FileLock lock(fs);
    if (const Outcome locked = lock.acquire(path); !locked)
        return lockFailure(locked);
    const bool existed = fs.fileExists(path);
    if (existed && added.isEmpty())
        return {};
    Result<QByteArray> read = readForAppend(fs, path, existed);
    if (!read)
        return read.outcome();
    return writeAppended(fs, path, std::move(read).value(), added);
}

Outcome addKnownWordsOnce(const FileSystem& fs, KnownIndex& index, const QStringList& words, int* added) {
    *added = 0;
    const QString path = knownWordsPath(fs);
    // The candidates as the file holds them, each once, in list order.
    QList<QByteArray> candidates;
    QSet<QByteArray> pending;
    for (const QString& word : words) {
        int unmapped = 0;
        QByteArray bytes = textToCp1251(word, Unmappable::Skip, ' ', &unmapped);
        if (unmapped != 0 || KnownIndex::letterOf(QByteArrayView(bytes)) < 0 || index.contains(QByteArrayView(bytes)) ||
            pending.contains(bytes))
            continue;
        pending.insert(bytes);
        candidates.append(std::move(bytes));
    }
    if (candidates.isEmpty())
        return {};

    // The file is read under the lock, so a word that another writer put in
    // since this program loaded the file is seen and not written twice.
    FileLock lock(fs);
    if (const Outcome locked = lock.acquire(path); !locked)
        return lockFailure(locked);
    const bool existed = fs.fileExists(path);
    Result<QByteArray> read = readForAppend(fs, path, existed);
    if (!read)
        return read.outcome();
    const QByteArray& text = *read;
    for (qsizetype start = 0; start < text.size() && !pending.isEmpty();) {
        qsizetype stop = text.indexOf(' ', start);
        if (stop < 0)
            stop = text.size();
        pending.remove(text.sliced(start, stop - start));
        start = stop + 1;
    }
    QByteArray appended;
    QList<QByteArrayView> fresh;
    for (const QByteArray& bytes : candidates) {
        if (!pending.contains(bytes))
            continue;
        appended += bytes;
        appended += ' ';
        fresh.append(bytes);
    }
    if (fresh.isEmpty())
        return {};
    if (const Outcome written = writeAppended(fs, path, std::move(read).value(), appended); !written)
        return written;
    *added = int(fresh.size());
    // Only now, so a failed write leaves the index as it was.
    try {
        index.growRowBound(100);
        for (QByteArrayView bytes : fresh)
            index.add(bytes);
    } catch (const std::bad_alloc&) {
        // The file holds them; this session's list may still show some.
    }
    return {};
}

Outcome resetKnownWords(const FileSystem& fs, KnownIndex& index) {
    const QString path = knownWordsPath(fs);
    // A file that is already gone counts as deleted.
    if (const Outcome deleted = fs.fileExists(path) ? fs.deleteFile(path, false) : Outcome(); !deleted)
        return Outcome::failure(QStringLiteral("Не удалось удалить файл известных слов.\n%1").arg(deleted.message()));
    index.clear(1);
    return {};
}

}  // namespace quill
