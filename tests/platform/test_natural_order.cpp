// File names in a file manager's order.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "platform/NaturalOrder.h"
#include "tests/platform/QtPrinters.h"

namespace quill {
namespace {

TEST(NaturalOrder, NumbersAsNumbersLetterCaseIgnored) {
    const QStringList expected = {
        "a.txt",     "a1.txt",        "a2.txt",         "A10.txt",   "a010b.txt",   "a10c.txt",     "Book.txt",
        "book2.txt", "chapter 9.txt", "Chapter 10.txt", "notes.TXT", "Глава 2.txt", "глава 10.txt",
    };
    // Every starting order gives the same list.
    QStringList names = expected;
    std::reverse(names.begin(), names.end());
    sortNaturally(names);
    EXPECT_EQ(names, expected);
    std::rotate(names.begin(), names.begin() + 5, names.end());
    sortNaturally(names);
    EXPECT_EQ(names, expected);
}

TEST(NaturalOrder, NamesThatDifferOnlyInCaseOrZerosStillHaveAnOrder) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Cat.txt", "cat.txt", -1},  // equal but for case: by character, capital first
        {"cat.txt", "cat.txt", 0},
        {"file1", "file01", -1},                                // the same number: fewer zeros first
        {"file01a", "file1b", -1},                              // leading zeros only break a tie
        {"x", "x1", -1},                                        // the shorter name first
        {"99999999999999999999", "100000000000000000000", -1},  // no overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int got = naturalCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((got > 0) - (got < 0), c.expected);
        const int back = naturalCompare(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.expected);
    }
}

}  // namespace
}  // namespace quill
