// The key and text forms of VocCore.h on Qt's text.
#include "dictionary/Normalize.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "dictionary/VocCore.h"
#include "platform/TextCompare.h"

namespace quill {
namespace {

char16_t* units(QString& text) {
    return reinterpret_cast<char16_t*>(text.data());
}

}  // namespace

QString NormalizeKey(QString text) {
    text.truncate(qsizetype(normalizeKeyInPlace(units(text), std::size_t(text.size()))));
    return text;
}

qsizetype NormalizedKeyLength(QStringView text) {
    // A piece at a time through the same form: the form is made character
    // by character (removing one never makes another), so pieces add up.
    char16_t piece[1024];
    qsizetype length = 0;
    for (qsizetype at = 0; at < text.size(); at += qsizetype(std::size(piece))) {
        const std::size_t n = std::min(std::size(piece), std::size_t(text.size() - at));
        std::memcpy(piece, text.utf16() + at, n * sizeof(char16_t));
        length += qsizetype(normalizeKeyInPlace(piece, n));
    }
    return length;
}

QString RemoveAll(QString text, const QString& ch) {
    if (ch.isEmpty())
        return text;
    const char16_t target = foldCase(ch.at(0).unicode());
    QChar* d = text.data();
    qsizetype out = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (foldCase(d[i].unicode()) != target)
            d[out++] = d[i];
    }
    text.truncate(out);
    return text;
}

QString LowerLatin(QString text) {
    lowerLatinInPlace(units(text), std::size_t(text.size()));
    return text;
}

QString ReplaceTabs(QString& text) {
    replaceTabsInPlace(units(text), std::size_t(text.size()));
    return text;
}

}  // namespace quill
