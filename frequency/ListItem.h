#pragma once
// One line of the frequency list, "word, filler, Tab, count", and what the
// word list window and the export read back from it.

#include <QString>

namespace quill {

/// The text of one list item: the word, 30 - width filler spaces (none when
/// the width exceeds 30), a Tab and the count in decimal.  The width is the
/// sum over the word's characters of (256 - code), integer-divided by 200.
QString listItemText(const QString& word, qint64 count);

/// Writes `n` in decimal digits at `out` (room for 20) and returns the end:
/// a count written straight into the output it goes to.
inline char* writeDecimal(quint64 n, char* out) {
    char digits[20];
    char* p = digits + sizeof digits;
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    const qsizetype k = digits + sizeof digits - p;
    for (qsizetype j = 0; j < k; ++j)
        out[j] = p[j];
    return out + k;
}

/// The word of a list item: the text before its first space; for an item
/// with no space before its Tab (a word with no filler), the text before the
/// Tab; for a text with neither, the whole text.
QString itemWord(const QString& itemText);

/// The count of a list item: the decimal number after its last Tab (spaces
/// skipped, read up to the first non-digit); 0 when there is none.
qint64 itemCount(const QString& itemText);

/// count * 100 / total rounded to the nearest whole number, halves to the
/// even neighbour; 0 when total is not positive.
int sharePercent(qint64 count, qint64 total);

}  // namespace quill
