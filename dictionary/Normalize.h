#pragma once
// The comparison form of typed words and dictionary keys, and the display
// form of a translation, on Qt's text (the engine's own are in VocCore.h).
// Pure functions of their text.

#include <QString>

namespace quill {

/// Removes the en dash, hyphen, apostrophe, the two single quotation marks,
/// the grave accent, brackets, the vertical bar and the space, and folds ё/Ё
/// to е.  Everything else (Tab, full stop, comma, digits, letter case) stays.
QString NormalizeKey(QString text);

/// The length NormalizeKey(text) would have, found without copying `text`
/// (a word of megabytes costs nothing more).
qsizetype NormalizedKeyLength(QStringView text);

/// The text without any occurrence of the one character `ch` (found without
/// regard to letter case).
QString RemoveAll(QString text, const QString& ch);

/// A..Z folded to a..z; every other character (Cyrillic capitals too) kept.
QString LowerLatin(QString text);

/// Every Tab of `text` becomes a space; the caller's string holds the result,
/// which is also returned.
QString ReplaceTabs(QString& text);

}  // namespace quill
