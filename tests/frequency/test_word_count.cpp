#include <gtest/gtest.h>

#include <random>

#include "frequency/CountEngine.h"
#include "frequency/WordCount.h"
#include "tests/frequency/ReferenceCounter.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::referenceCount;
using test::TempDrive;

QString spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

// "word:count" of each list item, in list order.
QStringList summary(const CountResult& r) {
    QStringList out;
    for (const QString& item : r.items)
        out << itemWord(item) + QLatin1Char(':') + QString::number(itemCount(item));
    return out;
}

// ------------------------------------------------------------ list items

TEST(ListItem, WordFillerTabCount) {
    // "the": (140 + 152 + 155) / 200 = 2, so 28 spaces.
    EXPECT_EQ(listItemText(QStringLiteral("the"), 7), QStringLiteral("the") + spaces(28) + QStringLiteral("\t7"));
    // "I": 183 / 200 = 0, so 30 spaces.
    EXPECT_EQ(listItemText(QStringLiteral("I"), 1234567),
              QStringLiteral("I") + spaces(30) + QStringLiteral("\t1234567"));
}

TEST(ListItem, WideWordsGetNoFillerAndStillYieldTheirWord) {
    const QString exact(38, QLatin1Char('a'));  // 38 * 159 / 200 = 30: no filler
    const QString wide(45, QLatin1Char('a'));   // width 35
    EXPECT_EQ(listItemText(exact, 3), exact + QStringLiteral("\t3"));
    EXPECT_EQ(listItemText(wide, 12), wide + QStringLiteral("\t12"));
    EXPECT_EQ(itemWord(listItemText(exact, 3)), exact);
    EXPECT_EQ(itemWord(listItemText(wide, 12)), wide);
    EXPECT_EQ(itemCount(listItemText(wide, 12)), 12);
}

TEST(ListItem, ItemWordAndCountReadBack) {
    struct Case {
        const char* name;
        QString text;
        QString word;
        qint64 count;
    };
    const Case cases[] = {
        {"filler", QStringLiteral("cat") + spaces(28) + QStringLiteral("\t42"), QStringLiteral("cat"), 42},
        {"six digits", QStringLiteral("of") + spaces(29) + QStringLiteral("\t123456"), QStringLiteral("of"), 123456},
        {"millions", QStringLiteral("a\t98765432"), QStringLiteral("a"), 98765432},
        {"no tab", QStringLiteral("lonely"), QStringLiteral("lonely"), 0},
        {"spaces after tab", QStringLiteral("x \t  17"), QStringLiteral("x"), 17},
        {"no digits", QStringLiteral("x \tabc"), QStringLiteral("x"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(itemWord(c.text), c.word);
        EXPECT_EQ(itemCount(c.text), c.count);
    }
}

TEST(SharePercent, RoundsHalvesToEven) {
    struct Case {
        qint64 count, total;
        int percent;
    };
    const Case cases[] = {
        {12, 400, 3},
        {1, 200, 0},
        {3, 200, 2},
        {5, 200, 2},
        {7, 200, 4},
        {1, 3, 33},
        {2, 3, 67},
        {0, 50, 0},
        {50, 50, 100},
        {1, 0, 0},
        // Counts far beyond 16 and 32 bits.
        {3000000000LL, 6000000000LL, 50},
        {70000, 140001, 50},
        // Totals near the top of 64 bits, where count * 100 does not fit.
        {36028797018963968LL, 7205759403792793600LL, 0},
        {3 * 36028797018963968LL, 7205759403792793600LL, 2},
        {5 * 36028797018963968LL, 7205759403792793600LL, 2},
        {7 * 36028797018963968LL, 7205759403792793600LL, 4},
        {INT64_MAX, INT64_MAX, 100},
        {INT64_MAX / 2, INT64_MAX, 50},
        {INT64_MAX - 1, INT64_MAX, 100},
        {1, INT64_MAX, 0},
        {INT64_MAX / 3, INT64_MAX, 33},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sharePercent(c.count, c.total), c.percent) << c.count << " of " << c.total;
}

// ------------------------------------------------------------ counting

class CountBytes : public ::testing::Test {
protected:
    CountResult count(const QByteArray& bytes) { return wc.countBytes(bytes); }

    TempDrive drive;
    wordCount wc{drive.fs};
};

TEST_F(CountBytes, Tokenising) {
    struct Case {
        const char* name;
        QByteArray text;
        QStringList expected;
    };
    const Case cases[] = {
        {"case variants are one word", "Cat cat CAT.\n", {"Cat:3"}},
        {"apostrophe stays", "don't ", {"don't:1"}},
        {"hyphen joins", "well-known ", {"wellknown:1"}},
        {"digit joins", "x2y ", {"xy:1"}},
        {"tab joins", "a\tb ", {"ab:1"}},
        {"byte 0 joins", QByteArray("a\0b ", 4), {"ab:1"}},
        {"high bytes join", "caf\xE9s\xFF ", {"cafs:1"}},
        {"CR and LF separate", "one\r\ntwo\rthree\nfour ", {"one:1", "two:1", "three:1", "four:1"}},
        {"runs of separators", "  a   \r\n\r\n  a ", {"a:2"}},
        {"last word without separator", "end of text", {"end:1", "of:1", "text:1"}},
        {"only a word", "solo", {"solo:1"}},
        {"no word", "123, 456!\t\r\n--- \"\" ", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summary(count(c.text)), c.expected);
    }
}

TEST_F(CountBytes, TotalsAndDistinct) {
    CountResult r = count("Cat cat CAT.\n");
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.distinct, 1);
    EXPECT_EQ(r.items, QStringList{QStringLiteral("Cat") + spaces(28) + QStringLiteral("\t3")});
    EXPECT_EQ(wc.TotalWords, 3);

    r = count("1, 2; 3.\r\n");
    EXPECT_EQ(r.total, 0);
    EXPECT_EQ(r.distinct, 0);
    EXPECT_TRUE(r.items.isEmpty());
    EXPECT_EQ(wc.TotalWords, 0);
}

TEST_F(CountBytes, RankByCountTiesInOrderOfFirstOccurrence) {
    EXPECT_EQ(summary(count("b a b ")), QStringList({"b:2", "a:1"}));
    EXPECT_EQ(summary(count("a b ")), QStringList({"a:1", "b:1"}));
    EXPECT_EQ(summary(count("z y x y Z w x x ")), QStringList({"x:3", "z:2", "y:2", "w:1"}));
}

TEST_F(CountBytes, CountsBeyondSixteenBits) {
    QByteArray text;
    for (int i = 0; i < 70000; ++i)
        text += "the ";
    text += "rare";
    const CountResult r = count(text);
    EXPECT_EQ(summary(r), QStringList({"the:70000", "rare:1"}));
    EXPECT_EQ(r.total, 70001);
    EXPECT_EQ(sharePercent(itemCount(r.items.at(0)), r.total), 100);
}

TEST_F(CountBytes, KnownTestComparesLetterCase) {
    wc.Known.clear(100);
    wc.Known.add(QStringLiteral("the"));

    // Spelled The first: listed, with the count of all its spellings.
    CountResult r = count("The cat the THE ");
    EXPECT_EQ(summary(r), QStringList({"The:3", "cat:1"}));

    // Spelled the first: left out, yet counted in the totals.
    r = count("the cat The ");
    EXPECT_EQ(summary(r), QStringList({"cat:1"}));
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.distinct, 2);
}

TEST_F(CountBytes, WordsWithoutALetterAreCountedButNotListed) {
    const CountResult r = count("'tis 'Tis dog ' ");
    EXPECT_EQ(summary(r), QStringList({"dog:1"}));
    EXPECT_EQ(r.total, 4);
    EXPECT_EQ(r.distinct, 3);  // 'tis, dog, '
}

TEST_F(CountBytes, WideWordIsListed) {
    const QByteArray wide(45, 'w');
    const CountResult r = count(wide + " x " + wide);
    EXPECT_EQ(r.items, QStringList({QString::fromLatin1(wide) + QStringLiteral("\t2"),
                                    QStringLiteral("x") + spaces(30) + QStringLiteral("\t1")}));
}

// The fast byte counter must give the list of the step-by-step reference
// (ReferenceCounter.h); random word texts, with known words too, are
// compared in test_text_count.cpp.
TEST_F(CountBytes, AgreesWithStepByStepCountingOnEveryByteValue) {
    // Long random byte strings, so runs of every kind cross the blocks that
    // the scanner reads at once, and every byte value occurs.
    wc.Known.clear(100);
    wc.Known.add(QStringLiteral("ab"));
    const QByteArray letters = "abAB'";
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        QByteArray text;
        const int n = std::uniform_int_distribution<int>(1, 3000)(rng);
        for (int i = 0; i < n; ++i) {
            const unsigned r = rng() % 100;
            if (r < 60)
                text += letters[qsizetype(rng() % letters.size())];
            else if (r < 75)
                text += " \r\n"[rng() % 3];
            else
                text += char(rng() % 256);
        }
        SCOPED_TRACE(seed);
        const CountResult expected = referenceCount(text, wc.Known);
        const CountResult actual = wc.countBytes(text);
        EXPECT_EQ(actual.items, expected.items);
        EXPECT_EQ(actual.total, expected.total);
        EXPECT_EQ(actual.distinct, expected.distinct);
    }
}

// ------------------------------------------------------------ CountEngine

// The count of a file as the window and the companion run it.
Result<CountResult> countFile(CountEngine& engine, const QString& windowsPath) {
    const CountReport r = engine.count(CountSource::programPath(windowsPath), {});
    if (!r.ok())
        return Outcome::failure(r.message());
    return wordCount::resultOf(*r.ranking);
}

TEST(CountEngine, ReadsTheFileAndSetsTotalWords) {
    TempDrive drive;
    wordCount wc(drive.fs);
    CountEngine engine(wc, drive.fs);
    drive.write(drive.host(QStringLiteral("C:\\texts\\five.txt")), "one two three four five");
    drive.write(drive.host(QStringLiteral("C:\\texts\\three.txt")), "a b c\r\n");

    const Result<CountResult> five = countFile(engine, QStringLiteral("C:\\texts\\five.txt"));
    ASSERT_TRUE(five) << five.message().toStdString();
    EXPECT_EQ(wc.TotalWords, 5);
    const Result<CountResult> three = countFile(engine, QStringLiteral("C:\\texts\\three.txt"));
    ASSERT_TRUE(three);
    EXPECT_EQ(wc.TotalWords, 3);
    EXPECT_EQ(summary(*three), QStringList({"a:1", "b:1", "c:1"}));
}

TEST(CountEngine, MissingFileIsReportedAndNotCreated) {
    TempDrive drive;
    wordCount wc(drive.fs);
    CountEngine engine(wc, drive.fs);
    drive.write(drive.host(QStringLiteral("C:\\t.txt")), "a b ");
    ASSERT_TRUE(countFile(engine, QStringLiteral("C:\\t.txt")));
    ASSERT_EQ(wc.TotalWords, 2);

    const Result<CountResult> missing = countFile(engine, QStringLiteral("C:\\missing.txt"));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.message().isEmpty());
    EXPECT_EQ(wc.TotalWords, 0);
    EXPECT_FALSE(QFileInfo::exists(drive.host(QStringLiteral("C:\\missing.txt"))));
}

TEST(CountEngine, ABookUnderANameThatIsNotUtf8IsReadAsABook) {
    // "стр" in code page 1251 in the name: the window names it by drive
    // letter, the companion by the host path it was given, and both read
    // the web page's text, not its markup.
    TempDrive drive;
    wordCount wc(drive.fs);
    CountEngine engine(wc, drive.fs);
    const QString windowsPath = QStringLiteral("C:\\") + DriveTable::hostName("\xF1\xF2\xF0.html");
    const QString host = drive.host(windowsPath);
    ASSERT_TRUE(drive.fs.replaceHostFile(host, "<!DOCTYPE html><html><body><p>cat dog cat</p></body></html>\n"));
    for (const CountSource& source : {CountSource::programPath(windowsPath), CountSource::hostPath(host)}) {
        const CountReport r = engine.count(source, {});
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(summary(wordCount::resultOf(*r.ranking)), QStringList({"cat:2", "dog:1"}))
            << source.path.toStdString();
        EXPECT_EQ(wc.TotalWords, 3);
    }
}

}  // namespace
}  // namespace quill
