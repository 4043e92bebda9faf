/*
 * Reads a dictionary in dictd form. readDictd loads the index and the data file whole through
 * readWhole, inflates the data with gunzip when it is the compressed form, then walks the index
 * line by line. For each line it decodes the offset and length with decodeDictdNumber, slices the
 * article out of the data and decodes headword and article as UTF-8. The first missing file, read
 * error or damaged line ends the whole read with a failure carrying a Russian message, so a caller
 * gets either every article or none.
 */
#include "tools/vocbuild/DictdSource.h"

#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace quill::vocbuild {
namespace {

// Maps one dictd digit to its value: A-Z give 0-25, a-z 26-51, 0-9 52-61, '+' 62 and '/' 63; -1
// marks a character outside the alphabet.
int digitValue(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The error is checked again after readAll because a read error there yields partial bytes rather
// than a failed call.
Result<QByteArray> readWhole(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Outcome::failure(f.errorString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Outcome::failure(f.errorString());
    return bytes;
}

}  // namespace

bool decodeDictdNumber(QByteArrayView digits, qint64* value) {
    // At most eight digits of six bits each make 48 bits, so the running value always fits in
    // qint64 and cannot overflow.
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    qint64 v = 0;
    for (char c : digits) {
        const int d = digitValue(c);
        if (d < 0)
            return false;
        // Each digit shifts the value by six bits: "Bc" gives 1 * 64 + 28 = 92.
        v = v * 64 + d;
    }
    *value = v;
    return true;
}

Result<QByteArray> gunzip(const QByteArray& compressed) {
    // Zero-initialising the stream leaves the allocator fields null, so zlib uses its default
    // allocation.
    z_stream s{};
    // 16 + MAX_WBITS: a gzip wrapper (dictzip's extra field included), whose
    // CRC and length zlib checks at the end.
    if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK)
        return Outcome::failure(QStringLiteral("не удалось начать распаковку"));
    QByteArray out;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    s.avail_in = uInt(compressed.size());
    // One 1 MiB output buffer is reused each round; the bytes produced are its size minus the
    // space inflate left in avail_out.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    int rc = Z_OK;
    while (rc == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(chunk.data());
        s.avail_out = uInt(chunk.size());
        rc = inflate(&s, Z_NO_FLUSH);
        out.append(chunk.constData(), chunk.size() - qsizetype(s.avail_out));
        // With the input used up and no output possible, inflate cannot progress; the loop ends
        // with Z_BUF_ERROR, reported below as a truncated stream.
        if (rc == Z_BUF_ERROR && s.avail_in == 0)
            break;
    }
    // The zlib state is freed on every path before the result code is inspected.
    inflateEnd(&s);
    if (rc == Z_STREAM_END)
        return out;
    // The input ran out before the gzip trailer was reached.
    if (rc == Z_BUF_ERROR || rc == Z_OK)
        return Outcome::failure(QStringLiteral("сжатые данные обрываются раньше конца"));
    if (rc == Z_DATA_ERROR)
        return Outcome::failure(
            QStringLiteral("сжатые данные испорчены (%1)").arg(QString::fromLatin1(s.msg ? s.msg : "gzip")));
    // Any other code, such as a memory error, is reported by its number.
    return Outcome::failure(QStringLiteral("ошибка распаковки %1").arg(rc));
}

Result<std::vector<DictdArticle>> readDictd(const QString& folder, const QString& name) {
    std::vector<DictdArticle> articles;
    const QDir dir(folder);
    const QString indexPath = dir.filePath(name + QStringLiteral(".index"));
    QString dataPath = dir.filePath(name + QStringLiteral(".dict.dz"));
    bool compressed = true;
    // The uncompressed file is used only when the compressed one is absent and it exists;
    // otherwise the check below names the missing compressed path.
    if (!QFileInfo::exists(dataPath) && QFileInfo::exists(dir.filePath(name + QStringLiteral(".dict")))) {
        dataPath = dir.filePath(name + QStringLiteral(".dict"));
        compressed = false;
    }
    // Both files are checked before either is read, and the message names the first one missing.
    for (const QString& path : {indexPath, dataPath}) {
        if (!QFileInfo::exists(path))
            return Outcome::failure(
                QStringLiteral("Не найден файл исходного словаря %1. Установите пакет mueller7-dict "
                               "(apt-get install mueller7-dict) или укажите папку ключом --source.")
                    .arg(path));
    }

    const Result<QByteArray> indexRead = readWhole(indexPath);
    if (!indexRead)
        return Outcome::failure(QStringLiteral("Не удалось прочитать %1: %2.").arg(indexPath, indexRead.message()));
    const QByteArray& index = *indexRead;
    Result<QByteArray> dataRead = readWhole(dataPath);
    if (!dataRead)
        return Outcome::failure(QStringLiteral("Не удалось прочитать %1: %2.").arg(dataPath, dataRead.message()));
    if (compressed) {
        // dataRead is replaced by the inflated bytes, so the reference taken below points at the
        // decompressed articles.
        dataRead = gunzip(*dataRead);
        if (!dataRead)
            return Outcome::failure(QStringLiteral("Файл %1 повреждён: %2.").arg(dataPath, dataRead.message()));
    }
    const QByteArray& data = *dataRead;

    qsizetype lineNo = 0;
    qsizetype pos = 0;
    // Lines are split on '\n', the last may lack one, a trailing '\r' is dropped and blank lines
    // are skipped; lineNo still counts blank lines, so messages give the physical line.
    while (pos < index.size()) {
        qsizetype end = index.indexOf('\n', pos);
        if (end < 0)
            end = index.size();
        QByteArrayView line(index.constData() + pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const auto damaged = [&](const QString& what) {
            return Outcome::failure(
                QStringLiteral("Файл %1 повреждён: строка %2 — %3.").arg(indexPath).arg(lineNo).arg(what));
        };
        // Tabs are found from the right, so the headword itself may hold a tab: in "cat\tAB\tC",
        // tab2 is 6 and tab1 is 3, giving offset "AB" = 1 and length "C" = 2.
        const qsizetype tab2 = line.lastIndexOf('\t');
        // tab2 must be positive before searching left of it; tab1 of 0 would leave an empty
        // headword, so it is rejected too.
        const qsizetype tab1 = tab2 > 0 ? line.lastIndexOf('\t', tab2 - 1) : -1;
        if (tab1 <= 0)
            return damaged(QStringLiteral("нет трёх полей, разделённых табуляцией"));
        qint64 offset = 0;
        qint64 length = 0;
        if (!decodeDictdNumber(line.sliced(tab1 + 1, tab2 - tab1 - 1), &offset) ||
            !decodeDictdNumber(line.sliced(tab2 + 1), &length))
            return damaged(QStringLiteral("смещение или длина статьи записаны неверно"));
        // Both numbers are non-negative and below 2^48, so the sum cannot overflow; the article
        // must end within the decompressed data.
        if (offset + length > data.size())
            return damaged(QStringLiteral("статья выходит за конец данных (%1 байт)").arg(data.size()));

        // Each field gets its own fresh decoder so hasError reports that field alone and no state
        // carries over from the previous line.
        QStringDecoder wordDecoder(QStringDecoder::Utf8);
        const QString word = wordDecoder.decode(line.first(tab1));
        QStringDecoder textDecoder(QStringDecoder::Utf8);
        const QString text = textDecoder.decode(QByteArrayView(data.constData() + offset, length));
        if (wordDecoder.hasError() || textDecoder.hasError())
            return damaged(QStringLiteral("текст не в кодировке UTF-8"));
        articles.push_back(DictdArticle{word, text});
    }
    // An index holding only blank lines also ends here.
    if (articles.empty())
        return Outcome::failure(QStringLiteral("Файл %1 пуст: в словаре нет ни одной статьи.").arg(indexPath));
    return articles;
}

}  // namespace quill::vocbuild
