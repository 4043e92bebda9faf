// FillCompletionList after the lookup of the typed word.
#include "dictionary/Normalize.h"
#include "tests/dictionary/DictFixture.h"

namespace quill::test {
namespace {

class CompletionTest : public TableTest {
protected:
    /// Types `text` into the entry box and runs the lookup and the fill the
    /// way a change of the entry box does.
    QStringList typeAndFill(const QString& text) {
        list.type(text);
        const QString word = LowerLatin(NormalizeKey(text));
        const LookupResult looked = t.lookUp(word);
        fill(word, looked);
        return list.items;
    }
    void fill(const QString& prefix, const LookupResult& from) {
        list.apply(t.FillCompletionList(prefix, from, list.text, list.caret));
    }
    EntryAndList list;
};

// Sorted as the files are: by key in comparison form ("ice cream" as icecream).
const QStringList kCats = {"bat\tx",   "cap\tx",     "cat I\tx",     "cat II\tx", "catalog\tx",
                           "catch\tx", "cater\tx",   "cattle\tx",    "caw\tx",    "dog\tx",
                           "ice\tx",   "iceberg\tx", "ice cream\tx", "zoo\tx",    "zoology\tx"};

TEST_F(CompletionTest, FoundWordsAndPrefixesListTheFollowingKeysInTableOrder) {
    load(kCats);
    const struct {
        const char* typed;
        QStringList items;
    } cases[] = {
        // A word found in a homonym group goes on right after the group.
        {"cat", {"cat", "catalog", "catch", "cater", "cattle"}},
        {"CATC", {"catch"}},
        {"catch", {"catch"}},
        {"ca", {"cap", "cat", "catalog", "catch", "cater", "cattle", "caw"}},  // a missing word's keys
        {"cb", {}},                                                            // no key begins with it
        {"ice", {"ice", "iceberg", "ice cream"}},                              // later items are keys as stored
        {"icec", {"icecream"}},                                                // the first item is in comparison form
        {"ca-t", {"cat", "catalog"}},  // typed text differs from the word: two items
        {"zoo", {"zoo"}},              // the entry at the top is not added going up
        {"zo", {"zoo"}},
        {"x", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeAndFill(QString::fromUtf8(c.typed)), c.items) << c.typed;
}

TEST_F(CompletionTest, OneLetterClearsAndACaretAtZeroKeepsTheList) {
    load(kCats);
    typeAndFill(QStringLiteral("cat"));
    ASSERT_FALSE(list.items.isEmpty());
    const QStringList before = list.items;
    const int clears = list.clears;

    list.caret = 0;
    fill(QStringLiteral("dog"), t.lookUp(QStringLiteral("dog")));
    EXPECT_EQ(list.items, before);
    EXPECT_EQ(list.clears, clears);

    EXPECT_EQ(typeAndFill(QStringLiteral("c")), QStringList());
    EXPECT_EQ(list.clears, clears + 1);

    // A text that normalises to nothing, with the caret after it.
    typeAndFill(QStringLiteral("cat"));
    EXPECT_EQ(typeAndFill(QStringLiteral("--")), QStringList());
}

TEST_F(CompletionTest, AtMostFiveHundredItems) {
    QStringList lines = {"aa\tx", "ab\tx"};
    for (int i = 0; i < 700; ++i)
        lines << QStringLiteral("ab%1\tx").arg(i, 3, 10, QLatin1Char('0'));
    lines << "ac\tx";
    load(lines);
    const QStringList items = typeAndFill(QStringLiteral("ab"));
    ASSERT_EQ(items.size(), 500);
    EXPECT_EQ(items.first(), QStringLiteral("ab"));
    EXPECT_EQ(items.last(), QStringLiteral("ab498"));

    EXPECT_EQ(typeAndFill(QStringLiteral("ab69")).size(), 10);
}

TEST_F(CompletionTest, WalkingDownKeepsAscendingOrder) {
    load({"ba\tx", "cab\tx", "cabd\tx", "cabe\tx", "cb\tx", "d\tx"});
    // A lookup that ended on a greater key that does not begin with the word.
    list.type(QStringLiteral("cab"));
    LookupResult from;
    from.found = false;
    from.index = from.lastEntry = 4;
    from.key = u"cb";
    fill(QStringLiteral("cab"), from);
    EXPECT_EQ(list.items, (QStringList{"cab", "cabd", "cabe"}));
    EXPECT_EQ(qtText(t.LookupKey), QStringLiteral("ba"));  // the last key read, where the walk down stopped
}

TEST(Headwords, KeepsEachItemWholeWhenReversedFromAnyItem) {
    Headwords h;
    for (Text16View w : {u"a", u"", u"bcd", u"ef"})
        h.push_back(w);
    h.reverseFrom(1);
    EXPECT_EQ(qtTexts(h), (QStringList{"a", "ef", "bcd", ""}));
    h.reverseFrom(0);
    EXPECT_EQ(qtTexts(h), (QStringList{"", "bcd", "ef", "a"}));
    h.push_back(u"gh");
    EXPECT_EQ(h[4], u"gh");
    EXPECT_EQ(h.size(), 5u);
}

TEST_F(CompletionTest, TheFillWalksFromTheLookupItIsGivenWhateverCameAfter) {
    load(kCats);
    // A homonym group, then a lookup of another word in between: the list
    // of "cat" still starts at the group and goes on past it.
    list.type(QStringLiteral("cat"));
    const LookupResult cat = t.lookUp(QStringLiteral("cat"));
    ASSERT_TRUE(cat.found);
    EXPECT_EQ(cat.index, 4);  // the entry after the group
    EXPECT_EQ(cat.lastEntry, 3);
    t.lookUp(QStringLiteral("zoo"));
    fill(QStringLiteral("cat"), cat);
    EXPECT_EQ(list.items, (QStringList{"cat", "catalog", "catch", "cater", "cattle"}));
    // The lookup kept LookupState, the walk only LookupKey.
    EXPECT_EQ(t.LookupIndex, 13);
    EXPECT_TRUE(t.LookupFound);
}

TEST_F(CompletionTest, NoTableGivesAnEmptyList) {
    list.items = {QStringLiteral("old")};
    EXPECT_EQ(typeAndFill(QStringLiteral("word")), QStringList());
    load({});
    EXPECT_EQ(typeAndFill(QStringLiteral("word")), QStringList());
}

}  // namespace
}  // namespace quill::test
