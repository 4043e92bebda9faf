#pragma once
// One line of the frequency list, "word, filler, Tab, count", and what the
// word list window and the export read back from it.

#include <QString>

namespace quill {

/// The text of one list item: the word, 30 - width filler spaces (none when
/// the width exceeds 30), a Tab and the count in decimal.  The width is the
/// sum over the word's characters of (256 - code), integer-divided by 200.
QString listItemText(const QString& word, qint64 count);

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
