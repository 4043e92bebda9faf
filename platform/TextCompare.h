#pragma once
// The one case-insensitive text comparison of the program.  The lookup, the
// completion list and the dictionary builder all order keys with it, so the
// dictionary files' order always matches the search whatever the user's
// locale: A-Z fold to a-z, А-Я to а-я, Ё to ё, then 16-bit code units are
// compared.  Latin therefore sorts before Cyrillic.

#include <QChar>
#include <QStringView>

namespace quill {

/// The character in its folded (small) form.
constexpr char16_t foldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if (c >= 0x0410 && c <= 0x042F)  // А..Я
        return char16_t(c + 32);
    if (c == 0x0401)  // Ё
        return 0x0451;
    return c;
}

/// Negative, zero or positive as a sorts before, equal to or after b.
int compareText(QStringView a, QStringView b);

inline bool textEquals(QStringView a, QStringView b) {
    return a.size() == b.size() && compareText(a, b) == 0;
}

/// Compares the first n characters of a with the first m characters of b
/// (each cut to its length), as the completion list needs.
inline int compareHeads(QStringView a, qsizetype n, QStringView b, qsizetype m) {
    return compareText(a.left(n), b.left(m));
}

}  // namespace quill
