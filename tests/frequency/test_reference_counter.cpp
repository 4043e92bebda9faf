// The reference counter the fast counter is compared with.
#include <gtest/gtest.h>

#include "tests/frequency/ReferenceCounter.h"

namespace quill::test {
namespace {

// A miss adds the word with counter 1 but returns nullptr, so only the second call yields the
// pointer, and it adds nothing.
TEST(ReferenceTally, ItemOnMissingKeyAddsItAndReturnsNothing) {
    ReferenceTally c;
    EXPECT_EQ(c.Item(QStringLiteral("cat")), nullptr);
    EXPECT_EQ(c.Count(), 1);
    ReferenceWord* cat = c.Item(QStringLiteral("cat"));
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->word, QStringLiteral("cat"));
    EXPECT_EQ(cat->counter, 1);
    EXPECT_EQ(c.Count(), 1);
}

// "the" and "THE" fold to the key of "The", so both return the same entry, which keeps the first
// spelling.
TEST(ReferenceTally, KeysIgnoreCaseAndKeepTheFirstSpelling) {
    ReferenceTally c;
    c.Item(QStringLiteral("The"));
    ReferenceWord* lower = c.Item(QStringLiteral("the"));
    ReferenceWord* upper = c.Item(QStringLiteral("THE"));
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(lower->word, QStringLiteral("The"));
    EXPECT_EQ(c.Count(), 1);
}

TEST(ReferenceTally, EnumerationFollowsInsertionOrder) {
    ReferenceTally c;
    c.Item(QStringLiteral("b"));
    c.Item(QStringLiteral("a"));
    c.Item(QStringLiteral("c"));
    // "A" folds onto "a" and raises its counter to 2, while enumeration keeps the order of first
    // insertion: b, a, c.
    c.Item(QStringLiteral("A"))->counter += 1;
    QStringList seen;
    for (const ReferenceWord& w : c)
        seen << w.word + QString::number(w.counter);
    EXPECT_EQ(seen, QStringList({"b1", "a2", "c1"}));
}

// 70000 is above 65535, the largest 16-bit count, so an exact total shows the counter is wider.
TEST(ReferenceTally, CounterHoldsCountsBeyondSixteenBits) {
    ReferenceTally c;
    c.Item(QStringLiteral("a"));
    for (int i = 1; i < 70000; ++i)
        c.Item(QStringLiteral("a"))->counter += 1;
    EXPECT_EQ(c.Item(QStringLiteral("a"))->counter, 70000);
}

}  // namespace
}  // namespace quill::test
