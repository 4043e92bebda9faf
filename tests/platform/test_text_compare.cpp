// The one case-insensitive ordering of keys.
#include <gtest/gtest.h>

#include <QString>

#include "platform/TextCompare.h"
#include "tests/platform/QtPrinters.h"

namespace quill {
namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(TextCompare, OrdersAsTheDictionaryFilesAreSorted) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"abc", "ABC", 0},
        {"apple", "Banana", -1},
        {"ab", "abc", -1},  // a prefix sorts first
        {"abc", "abd", -1},
        {"Z", "[", 1},     // folded before comparing: z (122) after [ (91)
        {"zzz", "а", -1},  // Latin before Cyrillic
        {"Zebra", "Азбука", -1},
        {"ДОМ", "дом", 0},
        {"Ёж", "ёж", 0},
        {"ёж", "еж", 1},  // ё is its own letter, after я
        {"ёж", "яж", 1},
        {"Яма", "аист", 1},
        {"ь", "Ю", -1},
        {"і", "І", 1},  // only А-Я and Ё fold
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(compareText(a, b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(compareText(b, a)), -c.expected) << c.b << " vs " << c.a;
        EXPECT_EQ(textEquals(a, b), c.expected == 0) << c.a << " vs " << c.b;
    }
}

TEST(TextCompare, HeadsAreCutToTheirLengths) {
    EXPECT_EQ(compareHeads(u"catalog", 3, u"CAT", 10), 0);
    EXPECT_LT(compareHeads(u"ca", 3, u"cat", 3), 0);
    EXPECT_GT(compareHeads(u"dog", 3, u"cat", 2), 0);
    EXPECT_EQ(compareHeads(u"cb", 3, u"cat", 2), compareText(u"cb", u"ca"));
}

}  // namespace
}  // namespace quill
