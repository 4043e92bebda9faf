#include "frequency/KnownWords.h"

#include <new>

#include "platform/Codepage1251.h"

namespace quill {

QString knownWordsPath(const FileSystem& fs) {
    return FileSystem::join(fs.userFolder(), QStringLiteral("known"));
}

void loadKnownBytes(KnownIndex& index, QByteArrayView bytes) {
    index.clear(100);
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype stop = bytes.indexOf(' ', start);
        if (stop < 0)
            stop = bytes.size();
        // Empty pieces (leading or doubled spaces) and words that do not
        // begin with a letter are skipped by add().
        if (stop > start)
            index.add(cp1251ToText(bytes.sliced(start, stop - start)));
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
    const bool existed = fs.fileExists(path);
    Result<QByteArray> read = existed ? fs.readFile(path) : Result<QByteArray>(QByteArray());
    const bool readOk = read.ok();
    const QString why = read.message();
    QByteArray text = readOk ? std::move(read).value() : QByteArray();

    int added = 0;
    for (const QString& word : words) {
        if (!index.add(word))
            continue;
        // Never glue a new word onto a last word that lacks its space.
        if (!text.isEmpty() && !text.endsWith(' '))
            text += ' ';
        text += textToCp1251(word);
        text += ' ';
        ++added;
    }

    if (!readOk) {
        // Writing now would drop the words already in the file.
        return Outcome::failure(
            QStringLiteral("Не удалось прочитать файл известных слов, пометки не сохранены.\n%1").arg(why));
    }
    if (existed && added == 0)
        return {};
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
