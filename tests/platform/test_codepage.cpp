// Code page 1251 both ways, checked against the C library's converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <set>

#include "platform/Codepage1251.h"
#include "tests/platform/QtPrinters.h"

namespace quill {
namespace {

// The character glibc's "CP1251" converter gives for one byte, or -1 when
// the byte is undefined there.
int iconvChar(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -2;
    char in[1] = {char(byte)};
    char out[8] = {};
    char* pin = in;
    char* pout = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t r = iconv(cd, &pin, &inLeft, &pout, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1) || sizeof out - outLeft != 2)
        return -1;
    return static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8);
}

TEST(Codepage1251, EveryDefinedByteMatchesTheSystemConverter) {
    std::vector<int> undefined;
    for (int b = 0; b < 256; ++b) {
        const int expected = iconvChar(static_cast<unsigned char>(b));
        ASSERT_NE(expected, -2) << "no CP1251 converter in the C library";
        if (expected < 0)
            undefined.push_back(b);
        else
            EXPECT_EQ(int(cp1251ToChar(static_cast<unsigned char>(b))), expected) << "byte " << b;
    }
    // Only 0x98 is left undefined by the code page; it keeps a character of
    // its own so that it survives a round trip.
    EXPECT_EQ(undefined, std::vector<int>{0x98});
    EXPECT_EQ(int(cp1251ToChar(0x98)), 0x98);
}

TEST(Codepage1251, AllBytesRoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = cp1251ToText(all);
    ASSERT_EQ(text.size(), 256);
    std::set<char16_t> distinct;
    for (QChar c : text)
        distinct.insert(c.unicode());
    EXPECT_EQ(distinct.size(), 256u);

    int unmapped = -1;
    EXPECT_EQ(textToCp1251(text, Unmappable::Skip, ' ', &unmapped), all);
    EXPECT_EQ(unmapped, 0);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(cp1251FromChar(text.at(b).unicode()), b);
}

TEST(Codepage1251, KnownLetters) {
    EXPECT_EQ(cp1251ToText(QByteArray("\xC0\xDF\xE0\xFF\xA8\xB8\xB9")), QStringLiteral("АЯаяЁё№"));
    EXPECT_EQ(textToCp1251(u"Ёжик – «ok»"), QByteArray("\xA8\xE6\xE8\xEA \x96 \xABok\xBB"));
}

TEST(Codepage1251, UnmappableCharactersAreSkippedOrReplacedNeverGarbage) {
    // U+4E2D, an a with acute accent, and an emoji written as a surrogate pair.
    const QString text =
        QStringLiteral("a\u4E2Dж\u00E1b") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("c");
    EXPECT_EQ(cp1251FromChar(0x4E2D), -1);
    EXPECT_EQ(cp1251FromChar(0x00E1), -1);

    int unmapped = -1;
    EXPECT_EQ(textToCp1251(text, Unmappable::Skip, ' ', &unmapped), QByteArray("a\xE6"
                                                                               "bc"));
    EXPECT_EQ(unmapped, 3);
    // One replacement for each character, the emoji included.
    EXPECT_EQ(textToCp1251(text, Unmappable::Replace, '?', &unmapped), QByteArray("a?\xE6?b?c"));
    EXPECT_EQ(unmapped, 3);
    // A lone surrogate is one unmappable character too.
    EXPECT_EQ(textToCp1251(QString(QChar(0xD800)) + QStringLiteral("x"), Unmappable::Replace, '?'), QByteArray("?x"));
}

}  // namespace
}  // namespace quill
