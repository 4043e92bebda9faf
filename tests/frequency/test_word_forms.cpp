// Forms together and coverage.
#include <gtest/gtest.h>

#include "frequency/Coverage.h"
#include "frequency/KnownIndex.h"
#include "frequency/TextCount.h"
#include "frequency/WordCount.h"
#include "frequency/WordForms.h"
#include "platform/TextCompare.h"
#include "tests/frequency/LearnerFixture.h"

namespace quill {
namespace {

using Forms = test::LearnerDictionary;

TEST_F(Forms, KeysFollowTheSuffixRulesOfTheEntryBox) {
    const struct {
        const char* word;
        const char* key;
    } cases[] = {
        {"Book", "book"},        // its own entry
        {"books", "book"},       // "s" rule
        {"Book's", "book"},      // comparison form "books", then the "s" rule
        {"stories", "story"},    // "ies" rule
        {"walked", "walk"},      // "walke" missing, "walk" found
        {"emails", "email"},     // the base's entry is spelled "e-mail"
        {"quickly", "quick"},    // "ly" rule
        {"running", "running"},  // "runn" has no entry: alone
        {"words", "words"},      // a rule applies, its base has no entry: alone
        {"the", "the"},          // no rule, no entry
    };
    // The key of a word alone is the key of its group.
    for (const auto& c : cases) {
        const std::vector<FormGroup> alone = groupForms({{QString::fromLatin1(c.word), 1, 0}}, translation);
        ASSERT_EQ(alone.size(), 1u) << c.word;
        EXPECT_EQ(alone[0].key, QString::fromLatin1(c.key)) << c.word;
    }
}

TEST_F(Forms, GroupsSumCountsAndRankByTheEarliestFirstOccurrence) {
    const std::vector<RankedWord> ranked = {
        {"the", 10, 0},   {"books", 4, 3},   {"Book", 3, 1},   {"walked", 3, 2}, {"stories", 2, 5},
        {"Book's", 1, 6}, {"running", 1, 7}, {"emails", 1, 8}, {"email", 1, 9},  {"walk", 1, 10},
    };
    const std::vector<FormGroup> groups = groupForms(ranked, translation);

    struct Row {
        QString key, word;
        qint64 count;
        qint32 firstSeen;
        QStringList forms;
    };
    // story and email tie at 2: story's forms occur first (5 before 8).
    // running and the single rows keep their own place.
    const std::vector<Row> expected = {
        {"the", "the", 10, 0, {"the"}},
        {"book", "Book", 8, 1, {"books", "Book", "Book's"}},
        {"walk", "walk", 4, 2, {"walked", "walk"}},
        {"story", "story", 2, 5, {"stories"}},  // the base is not listed: the key shows
        {"email", "email", 2, 8, {"emails", "email"}},
        {"running", "running", 1, 7, {"running"}},
    };
    ASSERT_EQ(groups.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].key.toStdString());
        EXPECT_EQ(groups[i].key, expected[i].key);
        EXPECT_EQ(groups[i].word, expected[i].word);
        EXPECT_EQ(groups[i].count, expected[i].count);
        EXPECT_EQ(groups[i].firstSeen, expected[i].firstSeen);
        EXPECT_EQ(groups[i].forms, expected[i].forms);
    }

    // A row reads back with the list's own readers.
    const QString row = formGroupText(groups[1]);
    EXPECT_EQ(row, listItemText("Book", 8) + QStringLiteral(" — books, Book, Book's"));
    EXPECT_EQ(itemWord(row), QStringLiteral("Book"));
    EXPECT_EQ(itemCount(row), 8);
    EXPECT_EQ(formGroupText(groups[0]), listItemText("the", 10));  // a word alone is its list item
    EXPECT_EQ(formGroupText(groups[3]), listItemText("story", 2) + QStringLiteral(" — stories"));
}

// Grouping leaves the dictionary's LookupState as the last word's lookups
// leave it: its own lookup, then the suffix rule's bases when it is missing.
TEST_F(Forms, GroupingLeavesTheLastWordsLookups) {
    for (const char* last : {"Book", "books", "walked", "zzed", "qwerty"}) {
        const QString word = QString::fromLatin1(last);
        groupForms({{"the", 3, 0}, {"stories", 2, 1}, {word, 1, 2}}, translation);
        const LookupState after = translation.lookupState();

        LookupState expected;
        const Text16 form = typedForm16(text16(word));
        if (!lookUp(translation.table(), form, expected).found)
            inflect(translation.table(), form, expected);
        EXPECT_EQ(after.LookupIndex, expected.LookupIndex) << last;
        EXPECT_EQ(qtText(after.LookupKey), qtText(expected.LookupKey)) << last;
        EXPECT_EQ(after.LookupFound, expected.LookupFound) << last;
    }
}

TEST_F(Forms, ACountGivesTheRankedWordsWithTheirFirstOccurrences) {
    wordCount counter(drive.fs);
    counter.loadKnownBytes("a ");
    // Distinct words in order of first occurrence: cats 0, a 1, cat 2, dog 3.
    const CountResult result = counter.countBytes("cats a cat dog cat a dog cats a\n");
    EXPECT_EQ(result.knownWords, 3);
    const std::vector<RankedWord> ranked = rankedWords(result);
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].word, "cats");
    EXPECT_EQ(ranked[0].firstSeen, 0);
    EXPECT_EQ(ranked[1].word, "cat");
    EXPECT_EQ(ranked[1].firstSeen, 2);
    EXPECT_EQ(ranked[2].word, "dog");
    EXPECT_EQ(ranked[2].firstSeen, 3);

    // cat and cats together: 4, ahead of dog.
    const std::vector<FormGroup> groups = groupForms(ranked, translation);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].word, "cat");
    EXPECT_EQ(groups[0].count, 4);
    EXPECT_EQ(groups[0].firstSeen, 0);
    EXPECT_EQ(groups[0].forms, QStringList({"cats", "cat"}));

    const std::vector<FormGroup> plain = singleGroups(ranked);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(formGroupText(plain[1]), result.items.at(1));
}

// The rows of `groups` are `expected`, field by field, and a row is its
// word alone exactly when it says so.
void expectRows(const GroupedForms& groups, const std::vector<FormGroup>& expected) {
    ASSERT_EQ(std::size_t(groups.size()), expected.size());
    for (qsizetype r = 0; r < groups.size(); ++r) {
        const FormGroup& e = expected[std::size_t(r)];
        SCOPED_TRACE(e.key.toStdString());
        const FormGroup g = groups.group(r);
        EXPECT_EQ(g.key, e.key);
        EXPECT_EQ(g.word, e.word);
        EXPECT_EQ(g.count, e.count);
        EXPECT_EQ(g.firstSeen, e.firstSeen);
        EXPECT_EQ(g.forms, e.forms);
        EXPECT_EQ(groups.single(r), e.forms == QStringList{e.word});
    }
}

// Grouped straight from a count, the words that make a row alone never
// enter the grouping's tables and are spelled from the count: the rows are
// still those of the words grouped one by one, in the same places.  The
// text has a base after its forms (walk) and before them (Book), a key with
// no listed base (story), rows alone tied with groups, and words alone
// between them.
TEST_F(Forms, RowsStraightFromACountAreTheRowsOfItsWords) {
    const QByteArray text =
        "the the the zebra zebra walked walked stories yak Book books BOOKS Book's walk "
        "running emails email xenon quickly quick quick cat cats dog\n";
    Result<WordRanking> counted = TextCounter().countBytes(text, nullptr);
    ASSERT_TRUE(counted.ok());
    const auto ranking = std::make_shared<WordRanking>(std::move(counted).value());
    const std::vector<RankedWord> ranked = rankedWords(*ranking);
    const std::vector<FormGroup> expected = groupForms(ranked, translation);
    ASSERT_EQ(expected[0].word, QStringLiteral("Book"));  // 4: Book, books, BOOKS, Book's
    ASSERT_LT(expected.size(), ranked.size());

    LookupState state;
    const GroupedForms groups = groupRankingForms(ranking, nullptr, translation.table(), &state);
    expectRows(groups, expected);

    // Some items only, as the window groups with deleted words left out:
    // "Book" goes, so its forms make a group under the key.
    std::vector<qint32> rows;
    std::vector<RankedWord> kept;
    for (qsizetype i = 0; i < ranking->size(); ++i) {
        if (ranking->word(i) != "Book" && ranking->word(i) != "yak") {
            rows.push_back(qint32(i));
            kept.push_back(ranked[std::size_t(i)]);
        }
    }
    const GroupedForms some = groupRankingForms(ranking, &rows, translation.table(), &state);
    expectRows(some, groupForms(kept, translation));
    qsizetype bookRow = 0;
    while (bookRow < some.size() && some.key(bookRow) != QStringLiteral("book"))
        ++bookRow;
    ASSERT_LT(bookRow, some.size());
    EXPECT_EQ(some.word(bookRow).toString(), QStringLiteral("book"));

    // The count ranked again afterwards (known words now left out) leaves
    // the groups as they were.
    KnownIndex known;
    known.clear(100);
    known.add(QStringLiteral("the"));
    known.add(QStringLiteral("zebra"));
    ranking->rank(&known);
    ASSERT_EQ(ranking->size(), qsizetype(ranked.size()) - 2);
    expectRows(groups, expected);
}

TEST(Coverage, ASmallTextWorkedOutByHand) {
    // 50 running words.  Known: the (20) and a (10), so K = 30 and the
    // coverage is 30 / 50 = 0.6.  Listed: cat 8, dog 5, fox 3, owl 2, bee 1,
    // ant 1 (bee before ant: it comes first).
    //   95% of 50 = 47.5: 30 + 8 = 38, + 5 = 43, + 3 = 46, + 2 = 48 >= 47.5
    //     -> to_95 = 4.
    //   98% of 50 = 49: 48 after four rows, + 1 = 49, which reaches 49
    //     exactly -> to_98 = 5.
    QByteArray text;
    auto add = [&text](const char* word, int n) {
        for (int i = 0; i < n; ++i)
            text += QByteArray(word) + ' ';
    };
    add("the", 20);
    add("cat", 8);
    add("a", 10);
    add("dog", 5);
    add("fox", 3);
    add("owl", 2);
    add("bee", 1);
    add("ant", 1);
    test::TempDrive drive;
    wordCount counter(drive.fs);
    counter.loadKnownBytes("the a ");
    const CountResult result = counter.countBytes(text);
    ASSERT_EQ(result.total, 50);
    EXPECT_EQ(result.knownWords, 30);

    const Coverage c = coverageOf(result.knownWords, result.total, rowCounts(singleGroups(rankedWords(result))));
    EXPECT_EQ(c.known, 30);
    ASSERT_TRUE(c.share.has_value());
    EXPECT_DOUBLE_EQ(*c.share, 0.6);
    EXPECT_EQ(c.to95, 4);
    EXPECT_EQ(c.to98, 5);
}

TEST(Coverage, EdgesOfTheDefinition) {
    const struct {
        const char* name;
        qint64 known, total;
        std::vector<qint64> counts;
        std::optional<qint64> to95, to98;
    } cases[] = {
        // An empty text: no share, and nothing is needed.
        {"empty text", 0, 0, {}, 0, 0},
        // Known words alone reach both: no row is needed.
        {"all known", 99, 100, {1}, 0, 0},
        // Words without a letter are counted and never listed: 8 of 10 can
        // be reached at most.
        {"unreachable", 0, 10, {5, 3}, std::nullopt, std::nullopt},
        // 95% of 20 is 19, reached exactly by the second row; 98% (19.6)
        // needs the third.
        {"exact boundary", 10, 20, {7, 2, 1}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Coverage got = coverageOf(c.known, c.total, c.counts);
        EXPECT_EQ(got.to95, c.to95);
        EXPECT_EQ(got.to98, c.to98);
        EXPECT_EQ(got.share.has_value(), c.total > 0);
    }
}

TEST(Coverage, TheLineOfTheWordList) {
    const QString nb(QChar(0x00A0));
    const struct {
        const char* name;
        double share;
        qint64 to95, to98;
        QString expected;
    } cases[] = {
        {"thousands", 0.62, 340, 1200,
         QStringLiteral("Знакомо 62% слов текста; до 95%: 340 слов, до 98%: 1") + nb + QStringLiteral("200")},
        {"never rounds up to the goal", 0.9496, 1, 21,
         QStringLiteral("Знакомо 94% слов текста; до 95%: 1 слово, до 98%: 21")},
        {"eleven", 0.5, 11, 1234567,
         QStringLiteral("Знакомо 50% слов текста; до 95%: 11 слов, до 98%: 1") + nb + QStringLiteral("234") + nb +
             QStringLiteral("567")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Coverage c;
        c.share = row.share;
        c.to95 = row.to95;
        c.to98 = row.to98;
        EXPECT_EQ(coverageText(c), row.expected);
        c.share.reset();
        c.to98.reset();
        EXPECT_TRUE(coverageText(c).startsWith(QStringLiteral("Знакомо — слов текста")));
        EXPECT_TRUE(coverageText(c).endsWith(QStringLiteral("до 98%: —")));
    }
}

}  // namespace
}  // namespace quill
