#pragma once
// What the readers' harnesses share: the input written to a scratch file,
// extracted with small bounds, and the properties every extraction keeps.
//
// Properties: a Done extraction gives valid UTF-8 that neither starts nor
// ends with white space (but for its final line break), holds no more than
// one blank line in a row and stays within the text bound; a Failed one
// gives a message that names the file; nothing crashes, leaks past the
// sanitizers or runs past the harness's time limit.

#include <QFile>
#include <QStringDecoder>

#include "tests/fuzz/FuzzCheck.h"
#include "tests/texts/ZipWriter.h"
#include "texts/BookText.h"

namespace quill::fuzz {

inline void checkExtraction(const QByteArray& bytes, TextFormat format, const char* name) {
    const QString path = scratchFolder() + QLatin1Char('/') + QLatin1String(name);
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), "write");
    }
    ExtractOptions options;
    options.limits.maxEntryBytes = qint64(4) << 20;
    options.limits.maxArchiveBytes = qint64(16) << 20;
    options.limits.maxTextBytes = qint64(1) << 20;
    options.limits.maxDepth = 64;
    // Recognition runs too: it must never take one format for another's crash.
    (void)recogniseText(path, path);
    const Result<QByteArray> extracted = extractText(path, path, format, options);
    if (extracted) {
        const QByteArray& text = *extracted;
        FUZZ_CHECK(!text.isEmpty() && text.endsWith('\n'), "text ends with its line break");
        FUZZ_CHECK(text.size() <= options.limits.maxTextBytes + 2, "text within its bound");
        FUZZ_CHECK(!text.contains("\n\n\n"), "more than one blank line");
        FUZZ_CHECK(text[0] != ' ' && text[0] != '\n', "leading white space");
        FUZZ_CHECK(!text.contains(" \n") && !text.contains("\n "), "space at a line's edge");
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)utf8.decode(text);
        FUZZ_CHECK(!utf8.hasError(), "invalid UTF-8");
    } else {
        FUZZ_CHECK(!extracted.cancelled() && extracted.message().contains(path), extracted.message().toStdString());
    }
}

/// The input cut at 0 bytes into the entries of a zip archive named
/// `names` (missing parts are empty), written with libzip; an input that is
/// a zip archive already is taken as it is.
inline QByteArray zipOfParts(const uint8_t* data, size_t size, const std::vector<QString>& names,
                             const std::vector<QByteArray>& fixed = {}) {
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    if (all.startsWith("PK"))
        return all;
    const QList<QByteArray> parts = all.split('\0');
    std::vector<test::ZipEntry> entries;
    for (std::size_t i = 0; i < fixed.size(); i += 2)
        entries.push_back({QString::fromUtf8(fixed[i]), fixed[i + 1], true});
    for (std::size_t i = 0; i < names.size(); ++i)
        entries.push_back({names[i], qsizetype(i) < parts.size() ? parts[qsizetype(i)] : QByteArray()});
    const QString path = scratchFolder() + QStringLiteral("/parts.zip");
    FUZZ_CHECK(test::writeZip(path, entries), "zip written");
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly), "zip read");
    return f.readAll();
}

}  // namespace quill::fuzz
