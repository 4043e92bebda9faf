// The comparison form of words and keys.
#include <gtest/gtest.h>

#include "../platform/QtPrinters.h"
#include "dictionary/Normalize.h"

namespace quill {
namespace {

TEST(NormalizeKey, RemovesTheTenCharactersAndFoldsYo) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"rock-'n'-roll", "rocknroll"},
        {"ice cream", "icecream"},
        {"(to) be", "tobe"},
        {"a\u2013b\u2018c\u2019d`e|f", "abcdef"},
        {"-\u2013'\u2018`\u2019()| ", ""},
        {"", ""},
        {"Ёлка И ёж", "елкаИеж"},  // only ё/Ё change; other letters keep their case
        {"ЁЛКА", "еЛКА"},
        {"a.b,c\td1", "a.b,c\td1"},
        {"Mr. O'Neil", "Mr.ONeil"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeKey(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(NormalizedKeyLength(QString::fromUtf8(c.in)), QString::fromUtf8(c.out).size()) << c.in;
    }
    // A word longer than the pieces its length is taken in, with removed
    // characters on either side of their borders.
    const QString longWord = QStringLiteral("ab'-c ").repeated(700) + QStringLiteral("x");
    EXPECT_EQ(NormalizedKeyLength(longWord), NormalizeKey(longWord).size());
    EXPECT_EQ(NormalizedKeyLength(longWord), 3 * 700 + 1);
}

TEST(NormalizeKey, HelpersKeepTheirContracts) {
    EXPECT_EQ(RemoveAll(QStringLiteral("AbaBA"), QStringLiteral("a")), QStringLiteral("bB"));
    EXPECT_EQ(RemoveAll(QStringLiteral("ДомдОМ"), QStringLiteral("д")), QStringLiteral("омОМ"));
    EXPECT_EQ(RemoveAll(QStringLiteral("abc"), QString()), QStringLiteral("abc"));

    EXPECT_EQ(LowerLatin(QStringLiteral("ABCxyzД@[`{")), QStringLiteral("abcxyzД@[`{"));

    QString s = QStringLiteral("a\tb\t");
    EXPECT_EQ(ReplaceTabs(s), QStringLiteral("a b "));
    EXPECT_EQ(s, QStringLiteral("a b "));
}

}  // namespace
}  // namespace quill
