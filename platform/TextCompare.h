#pragma once
// The one case-insensitive text comparison of the program (Text16.h), on
// Qt's text.  The lookup, the completion list and the dictionary builder
// all order keys with it, so the dictionary files' order always matches the
// search whatever the user's locale.

#include <QString>
#include <QStringView>

#include "platform/Text16.h"

namespace quill {

/// Qt's 16-bit text seen as the engine's.
inline Text16View text16(QStringView s) {
    return Text16View(s.utf16(), std::size_t(s.size()));
}

/// The engine's text as Qt's.
inline QString qtText(Text16View s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

/// Negative, zero or positive as a sorts before, equal to or after b.
inline int compareText(QStringView a, QStringView b) {
    return compareText16(a.utf16(), std::size_t(a.size()), b.utf16(), std::size_t(b.size()));
}
inline bool textEquals(QStringView a, QStringView b) {
    return a.size() == b.size() && compareText(a, b) == 0;
}
/// Compares the first n characters of a with the first m characters of b
/// (each cut to its length), as the completion list needs.
inline int compareHeads(QStringView a, qsizetype n, QStringView b, qsizetype m) {
    return compareText(a.left(n), b.left(m));
}

}  // namespace quill
