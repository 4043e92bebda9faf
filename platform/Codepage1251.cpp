#include "platform/Codepage1251.h"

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

struct Tables {
    std::array<char16_t, 256> toChar{};
    std::array<short, 0x10000> fromChar{};
    Tables() {
        fromChar.fill(-1);
        for (int b = 0; b < 256; ++b) {
            char16_t c;
            if (b < 0x80)
                c = char16_t(b);
            else if (b < 0xC0)
                c = kHigh[b - 0x80];
            else
                c = char16_t(0x0410 + (b - 0xC0));
            toChar[b] = c;
            fromChar[c] = short(b);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

char16_t cp1251ToChar(unsigned char byte) {
    return tables().toChar[byte];
}

int cp1251FromChar(char16_t ch) {
    return tables().fromChar[ch];
}

QString cp1251ToText(QByteArrayView bytes) {
    const auto& t = tables().toChar;
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(t[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QByteArray textToCp1251(QStringView text, Unmappable policy, char replacement, int* unmapped) {
    const auto& f = tables().fromChar;
    QByteArray out;
    out.reserve(text.size());
    int missing = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const short b = f[c.unicode()];
        if (b >= 0) {
            out.append(char(b));
        } else {
            // A surrogate pair is one character: one replacement, one count.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            ++missing;
            if (policy == Unmappable::Replace)
                out.append(replacement);
        }
    }
    if (unmapped)
        *unmapped = missing;
    return out;
}

}  // namespace quill
