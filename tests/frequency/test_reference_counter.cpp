#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/frequency/ReferenceCounter.h"

namespace quill {
namespace {

TEST(WordCountCollection, ItemOnMissingKeyAddsItAndReturnsNothing) {
    wordCountCollection c;
    EXPECT_EQ(c.Item(QStringLiteral("cat")), nullptr);
    EXPECT_EQ(c.Count(), 1);
    wordCounter* cat = c.Item(QStringLiteral("cat"));
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->word, QStringLiteral("cat"));
    EXPECT_EQ(cat->counter, 1);
    EXPECT_EQ(c.Count(), 1);
}

TEST(WordCountCollection, KeysIgnoreCaseAndKeepTheFirstSpelling) {
    wordCountCollection c;
    c.Item(QStringLiteral("The"));
    wordCounter* lower = c.Item(QStringLiteral("the"));
    wordCounter* upper = c.Item(QStringLiteral("THE"));
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(lower->word, QStringLiteral("The"));
    EXPECT_EQ(c.Count(), 1);
}

TEST(WordCountCollection, UnkeyedItemIsReachedOnlyByPosition) {
    wordCountCollection c;
    wordCounter* added = c.Add(QStringLiteral("dog"), 5, QString());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Item(QStringLiteral("dog")), nullptr);  // not found: adds a keyed item
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1), added);
    EXPECT_EQ(c.Item(1)->counter, 5);
    EXPECT_EQ(c.Item(2)->counter, 1);
}

TEST(WordCountCollection, EnumerationFollowsInsertionOrder) {
    wordCountCollection c;
    c.Item(QStringLiteral("b"));
    c.Item(QStringLiteral("a"));
    c.Item(QStringLiteral("c"));
    c.Item(QStringLiteral("A"))->counter += 1;
    QStringList seen;
    for (const wordCounter& w : c)
        seen << w.word + QString::number(w.counter);
    EXPECT_EQ(seen, QStringList({"b1", "a2", "c1"}));
}

TEST(WordCountCollection, DuplicateKeyInAddIsAnErrorAndChangesNothing) {
    wordCountCollection c;
    c.Add(QStringLiteral("Cat"), 1, QStringLiteral("Cat"));
    EXPECT_THROW(c.Add(QStringLiteral("cat"), 9, QStringLiteral("CAT")), std::invalid_argument);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Item(QStringLiteral("cat"))->counter, 1);
}

TEST(WordCountCollection, CounterHoldsCountsBeyondSixteenBits) {
    wordCountCollection c;
    c.Item(QStringLiteral("a"));
    for (int i = 1; i < 70000; ++i)
        c.Item(QStringLiteral("a"))->counter += 1;
    EXPECT_EQ(c.Item(QStringLiteral("a"))->counter, 70000);
}

TEST(WordCountCollection, RemoveByKeyAndPosition) {
    wordCountCollection c;
    c.Item(QStringLiteral("a"));
    c.Item(QStringLiteral("b"));
    c.Item(QStringLiteral("c"));
    c.Remove(QStringLiteral("B"));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(2)->word, QStringLiteral("c"));
    c.Remove(1);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Item(1)->word, QStringLiteral("c"));
    // The removed keys are free again.
    EXPECT_EQ(c.Item(QStringLiteral("a")), nullptr);
    EXPECT_EQ(c.Count(), 2);

    EXPECT_THROW(c.Remove(QStringLiteral("zzz")), std::out_of_range);
    EXPECT_THROW(c.Remove(7), std::out_of_range);
    EXPECT_THROW(c.Remove(0), std::out_of_range);
    EXPECT_EQ(c.Count(), 2);
}

TEST(WordCountCollection, ItemAtMissingPositionAddsItsNumber) {
    wordCountCollection c;
    c.Item(QStringLiteral("a"));
    EXPECT_EQ(c.Item(5), nullptr);
    EXPECT_EQ(c.Count(), 2);
    ASSERT_NE(c.Item(QStringLiteral("5")), nullptr);
    EXPECT_EQ(c.Item(QStringLiteral("5"))->counter, 1);
}

}  // namespace
}  // namespace quill
