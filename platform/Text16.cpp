#include "platform/Text16.h"

#include <array>

namespace quill {
namespace {

// Upper half of code page 1251 (0x80..0xBF); 0xC0..0xFF are U+0410..U+044F.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr std::array<char16_t, 256> makeToChar() {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[std::size_t(b)] = b < 0x80 ? char16_t(b) : b < 0xC0 ? kHigh[b - 0x80] : char16_t(0x0410 + (b - 0xC0));
    return t;
}

// Built at compile time: the companion's one lookup never pays for a table
// it hardly reads.
constexpr std::array<char16_t, 256> kToChar = makeToChar();

constexpr std::array<char16_t, 256> makeToCharLowerLatin() {
    std::array<char16_t, 256> t = makeToChar();
    for (int b = 'A'; b <= 'Z'; ++b)
        t[std::size_t(b)] = char16_t(b + 32);
    return t;
}
constexpr std::array<char16_t, 256> kToCharLowerLatin = makeToCharLowerLatin();

struct Reverse {
    char16_t ch;
    unsigned char byte;
};

// The upper half's characters in ascending order with their bytes, for a
// binary search.
constexpr std::array<Reverse, 64> makeReverse() {
    std::array<Reverse, 64> r{};
    for (int i = 0; i < 64; ++i)
        r[std::size_t(i)] = {kHigh[i], static_cast<unsigned char>(0x80 + i)};
    for (std::size_t i = 1; i < r.size(); ++i) {
        for (std::size_t j = i; j > 0 && r[j - 1].ch > r[j].ch; --j) {
            const Reverse t = r[j];
            r[j] = r[j - 1];
            r[j - 1] = t;
        }
    }
    return r;
}
constexpr std::array<Reverse, 64> kReverse = makeReverse();

}  // namespace

int compareText16(const char16_t* a, std::size_t na, const char16_t* b, std::size_t nb) {
    const std::size_t n = na < nb ? na : nb;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t ca = foldCase(a[i]);
        const char16_t cb = foldCase(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (na == nb)
        return 0;
    return na < nb ? -1 : 1;
}

char16_t cp1251ToChar(unsigned char byte) {
    return kToChar[byte];
}

int cp1251FromChar(char16_t ch) {
    if (ch < 0x80)
        return ch;
    if (ch >= 0x0410 && ch <= 0x044F)
        return 0xC0 + (ch - 0x0410);
    std::size_t low = 0, high = kReverse.size();
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (kReverse[mid].ch < ch)
            low = mid + 1;
        else
            high = mid;
    }
    return low < kReverse.size() && kReverse[low].ch == ch ? kReverse[low].byte : -1;
}

const char16_t* cp1251Table() {
    return kToChar.data();
}

void cp1251Into(const char* bytes, std::size_t n, Text16& out) {
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = kToChar[static_cast<unsigned char>(bytes[i])];
}

void cp1251LowerLatinInto(const char* bytes, std::size_t n, Text16& out) {
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = kToCharLowerLatin[static_cast<unsigned char>(bytes[i])];
}

}  // namespace quill
