#include "frequency/ListItem.h"

#include <algorithm>
#include <limits>

namespace quill {

QString listItemText(const QString& word, qint64 count) {
    qint64 sum = 0;
    for (QChar c : word)
        sum += 256 - c.unicode();
    const qint64 width = sum / 200;
    // A word wider than the column gets no filler rather than dropping out.
    const qint64 filler = std::max<qint64>(0, 30 - width);
    QString text;
    text.reserve(word.size() + filler + 21);
    text += word;
    text += QString(filler, QLatin1Char(' '));
    text += QLatin1Char('\t');
    text += QString::number(count);
    return text;
}

QString itemWord(const QString& itemText) {
    const qsizetype space = itemText.indexOf(QLatin1Char(' '));
    const qsizetype tab = itemText.indexOf(QLatin1Char('\t'));
    if (space >= 0 && (tab < 0 || space < tab))
        return itemText.left(space);
    if (tab >= 0)
        return itemText.left(tab);
    return itemText;
}

qint64 itemCount(const QString& itemText) {
    qsizetype i = itemText.lastIndexOf(QLatin1Char('\t'));
    if (i < 0)
        return 0;
    ++i;
    while (i < itemText.size() && itemText.at(i) == QLatin1Char(' '))
        ++i;
    qint64 n = 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    for (; i < itemText.size(); ++i) {
        const char16_t c = itemText.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        const int digit = c - u'0';
        if (n > (kMax - digit) / 10)
            return kMax;
        n = n * 10 + digit;
    }
    return n;
}

int sharePercent(qint64 count, qint64 total) {
    if (total <= 0 || count < 0)
        return 0;
    // Exact in 128 bits: count * 100 and twice the remainder stay far below
    // 2^128 for any 64-bit count and total.
    __extension__ typedef unsigned __int128 Wide;
    const Wide product = Wide(quint64(count)) * 100u;
    const Wide t = Wide(quint64(total));
    Wide q = product / t;
    const Wide r = product % t;
    if (2 * r > t || (2 * r == t && q % 2 != 0))
        ++q;
    return q > Wide(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(q);
}

}  // namespace quill
