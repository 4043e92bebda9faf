#include "dictionary/Normalize.h"

#include "platform/TextCompare.h"

namespace quill {
namespace {

constexpr bool isRemoved(char16_t c) {
    switch (c) {
        case 0x2013:  // en dash
        case u'-':
        case u'\'':
        case 0x2018:  // left single quotation mark
        case u'`':
        case 0x2019:  // right single quotation mark
        case u'(':
        case u')':
        case u'|':
        case u' ':
            return true;
        default:
            return false;
    }
}

}  // namespace

QString NormalizeKey(QString text) {
    // One pass does what removing each of the ten characters in turn and then
    // folding ё does: removing one character never creates another.
    QChar* d = text.data();
    qsizetype out = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = d[i].unicode();
        if (isRemoved(c))
            continue;
        if (c == 0x0451 || c == 0x0401)  // ё, Ё
            c = 0x0435;                  // е
        d[out++] = QChar(c);
    }
    text.truncate(out);
    return text;
}

void NormalizeKeyInto(QStringView text, QString* out) {
    out->resize(text.size());
    QChar* d = out->data();
    qsizetype k = 0;
    for (const QChar ch : text) {
        char16_t c = ch.unicode();
        if (isRemoved(c))
            continue;
        if (c == 0x0451 || c == 0x0401)  // ё, Ё
            c = 0x0435;                  // е
        d[k++] = QChar(c);
    }
    out->resize(k);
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
    for (QChar& c : text) {
        if (c.unicode() > 64 && c.unicode() < 91)
            c = QChar(c.unicode() + 32);
    }
    return text;
}

QString ReplaceTabs(QString& text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

}  // namespace quill
