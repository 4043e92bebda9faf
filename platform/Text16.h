#pragma once
// 16-bit text without Qt: the program's one case-insensitive comparison and
// the code page 1251 table.  The dictionary engine works on this, so the
// companion's translate command runs without loading Qt at all; the Qt
// forms (TextCompare.h, Codepage1251.h) are thin views onto it.
//
// The comparison orders keys for the lookup, the completion list and the
// dictionary builder alike, whatever the user's locale: A-Z fold to a-z,
// А-Я to а-я, Ё to ё, then 16-bit code units are compared.  Latin therefore
// sorts before Cyrillic.

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

using Text16 = std::u16string;
using Text16View = std::u16string_view;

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
int compareText16(const char16_t* a, std::size_t na, const char16_t* b, std::size_t nb);

inline int compareText16(Text16View a, Text16View b) {
    return compareText16(a.data(), a.size(), b.data(), b.size());
}
inline bool textEquals16(Text16View a, Text16View b) {
    return a.size() == b.size() && compareText16(a, b) == 0;
}
/// Compares the first n characters of a with the first m characters of b
/// (each cut to its length), as the completion list needs.
inline int compareHeads16(Text16View a, std::size_t n, Text16View b, std::size_t m) {
    return compareText16(a.substr(0, n), b.substr(0, m));
}

/// The character for one code page 1251 byte.  Byte 0x98, which the code
/// page leaves undefined, maps to U+0098 so that every byte round-trips.
char16_t cp1251ToChar(unsigned char byte);
/// The byte for a character, or -1 when code page 1251 cannot hold it.
int cp1251FromChar(char16_t ch);
/// The 256 characters of the code page, indexed by byte.
const char16_t* cp1251Table();
/// Bytes to text, one character per byte, written into `out` (whose storage
/// is reused).
void cp1251Into(const char* bytes, std::size_t n, Text16& out);
/// As cp1251Into, with A..Z folded to a..z on the way (as keys are read).
void cp1251LowerLatinInto(const char* bytes, std::size_t n, Text16& out);

}  // namespace quill
