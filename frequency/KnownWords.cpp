#include "frequency/KnownWords.h"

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
        return Outcome::failure(
            QStringLiteral("Пометки не сохранены в файл известных слов.\n%1").arg(locked.message()));
    const bool existed = fs.fileExists(path);
    if (existed && added.isEmpty())
        return {};
    if (existed && fs.isReadOnly(path)) {
        return Outcome::failure(QStringLiteral("Файл известных слов «%1» только для чтения; он оставлен как есть, "
                                               "пометки не сохранены.")
                                    .arg(path));
    }
    Result<QByteArray> read = existed ? fs.readFile(path) : Result<QByteArray>(QByteArray());
    if (!read) {
        // Writing now would drop the words already in the file.
        return Outcome::failure(
            QStringLiteral("Не удалось прочитать файл известных слов, пометки не сохранены.\n%1").arg(read.message()));
    }
    QByteArray text = std::move(read).value();
    // Never glue a new word onto a last word that lacks its space.
    if (!text.isEmpty() && !text.endsWith(' ') && !added.isEmpty())
        text += ' ';
    text += added;
    if (const Outcome written = fs.replaceFile(path, text); !written)
        return Outcome::failure(QStringLiteral("Не удалось сохранить файл известных слов.\n%1").arg(written.message()));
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
