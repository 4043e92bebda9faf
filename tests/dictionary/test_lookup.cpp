// FindTranslation: where the search ends, numbered homonym groups, same-key
// neighbours and the ends of the table.
#include <random>

#include "dictionary/Normalize.h"
#include "platform/TextCompare.h"
#include "tests/dictionary/DictFixture.h"

namespace quill::test {
namespace {

const QString kNone = QStringLiteral("Нет перевода");

class LookupTest : public TableTest {
protected:
    void expectLookup(const QString& target, bool found, int index, const QString& result) {
        EXPECT_EQ(t.FindTranslation(target), result) << target.toStdString();
        EXPECT_EQ(t.LookupFound, found) << target.toStdString();
        EXPECT_EQ(t.LookupIndex, index) << target.toStdString();
    }
};

TEST_F(LookupTest, SearchEndsWhereTheWordIsOrWouldBe) {
    load({"apple\tn яблоко",            // 0
          "bank I\tn берег",            // 1
          "bank II\tn банк",            // 2
          "bank III\tv класть в банк",  // 3
          "banker\tn банкир",           // 4  (the middle)
          "cat\tn кошка",               // 5
          "city\tn город",              // 6
          "dog\tn собака",              // 7
          "dog\tv выслеживать",         // 8
          "zebra\tn зебра"});           // 9
    const struct {
        const char* target;
        bool found;
        int index;
        const char* result;
    } cases[] = {
        {"banker", true, 4, "n банкир"},
        {"apple", true, 0, "n яблоко"},
        {"zebra", true, 9, "n зебра"},
        {"ZeBrA", true, 9, "n зебра"},
        {"aa", false, -1, "Нет перевода"},  // before the first key
        {"zzz", false, 9, "Нет перевода"},  // after the last key
        {"cb", false, 6, "Нет перевода"},   // between cat and city: the greater one
        {"bankers", false, 5, "Нет перевода"},
        {"bank", true, 4, "I n берег; \r\nII n банк; \r\nIII v класть в банк"},
        {"dog", true, 7, "n собака; \r\nv выслеживать"},
    };
    for (const auto& c : cases)
        expectLookup(QString::fromUtf8(c.target), c.found, c.index, QString::fromUtf8(c.result));

    t.FindTranslation(QStringLiteral("cat"));
    EXPECT_EQ(qtText(t.LookupKey), QStringLiteral("cat"));
}

TEST_F(LookupTest, TinyAndMissingTables) {
    for (const char* word : {"a", "word", "дом"})
        EXPECT_EQ(t.FindTranslation(QString::fromUtf8(word)), kNone) << word;  // nothing loaded
    load({});
    EXPECT_EQ(t.FindTranslation(QStringLiteral("a")), kNone);
    EXPECT_FALSE(t.LookupFound);

    load({"m\tx"});
    expectLookup(QStringLiteral("m"), true, 0, QStringLiteral("x"));
    expectLookup(QStringLiteral("z"), false, 1, kNone);
    expectLookup(QStringLiteral("a"), false, -1, kNone);
}

TEST_F(LookupTest, ComparisonFormOfKeys) {
    load({"ice cream\tn мороженое", "rock-'n'-roll\tn рок-н-ролл", "zoo\tn зоопарк", "ёлка\tn fir tree",
          "Москва\tn Moscow"});
    EXPECT_EQ(t.FindTranslation(QStringLiteral("icecream")), QStringLiteral("n мороженое"));
    EXPECT_EQ(qtText(t.LookupKey), QStringLiteral("icecream"));
    EXPECT_EQ(t.FindTranslation(QStringLiteral("rocknroll")), QStringLiteral("n рок-н-ролл"));
    EXPECT_EQ(t.FindTranslation(QStringLiteral("елка")), QStringLiteral("n fir tree"));
    EXPECT_EQ(t.FindTranslation(QStringLiteral("москва")), QStringLiteral("n Moscow"));
    EXPECT_EQ(t.FindTranslation(QStringLiteral("ice cream")), kNone);  // the target is taken as it is
}

TEST_F(LookupTest, AnEmptyTargetFindsNothing) {
    // Index 0 has an empty key, and below the table reads as empty too.
    load({"I\tя", "a\tb"});
    expectLookup(QString(), false, -1, kNone);
    load({"a\tb"});
    expectLookup(QString(), false, -1, kNone);
}

TEST_F(LookupTest, SameKeyNeighbourPreviousFirst) {
    load({"a\t1", "b\t2", "b\t3", "b\t4", "c\t5"});
    expectLookup(QStringLiteral("b"), true, 2, QStringLiteral("3; \r\n2"));
    load({"a\t1", "a\t2"});
    EXPECT_EQ(t.FindTranslation(QStringLiteral("a")), QStringLiteral("1; \r\n2"));
    EXPECT_EQ(t.LookupIndex, 0);
}

TEST_F(LookupTest, HomonymGroupsAreTheConsecutiveNumberedLinesOfOneKey) {
    load({"bank I\ta", "bank II\tb", "bass II\tc", "bass III\td", "bat\te"});
    expectLookup(QStringLiteral("bank"), true, 2, QStringLiteral("I a; \r\nII b"));
    expectLookup(QStringLiteral("bass"), true, 4, QStringLiteral("II c; \r\nIII d"));

    // A same-key entry after a group is not joined a second time.
    load({"bank I\ta", "bank II\tb", "bank III\tc", "bank\td", "bat\te"});
    expectLookup(QStringLiteral("bank"), true, 3, QStringLiteral("I a; \r\nII b; \r\nIII c"));
}

TEST_F(LookupTest, TextsThatMerelyBeginWithIOrVArePlain) {
    load({"i\tI я", "ivy\tn плющ", "vat\tVAT НДС", "vault\tn свод", "vine\tv вить"});
    expectLookup(QStringLiteral("vat"), true, 2, QStringLiteral("VAT НДС"));
    expectLookup(QStringLiteral("i"), true, 0, QStringLiteral("I я"));
    expectLookup(QStringLiteral("vine"), true, 4, QStringLiteral("v вить"));
}

TEST_F(LookupTest, GroupsAtTheEndsOfTheTable) {
    load({"ant I\ta", "ant II\tb", "bee\tc", "cow I\td", "cow II\te"});
    expectLookup(QStringLiteral("ant"), true, 2, QStringLiteral("I a; \r\nII b"));
    expectLookup(QStringLiteral("cow"), true, 5, QStringLiteral("I d; \r\nII e"));
    // A group whose first line lies at index 0 without the numeral I.
    load({"ant II\ta", "ant III\tb"});
    expectLookup(QStringLiteral("ant"), true, 2, QStringLiteral("II a; \r\nIII b"));
    load({"ant III\tb"});
    expectLookup(QStringLiteral("ant"), true, 1, QStringLiteral("III b"));
}

TEST_F(LookupTest, AnEntryWithAnEmptyTextGivesAnEmptyResult) {
    load({"a\tx", "blank\t \t ", "c\ty"});
    expectLookup(QStringLiteral("blank"), true, 1, QString());
}

}  // namespace
}  // namespace quill::test

namespace quill::test {
namespace {

// A dictionary file of 3000 random keys in no order: every byte value,
// removed characters, ё/Ё, capitals of both alphabets, trailing spaces,
// empty keys.
QByteArray randomKeysFile(std::mt19937& rng) {
    QByteArray file;
    const QByteArray pool = QByteArray("aAzZ -'`()|.,0\x96\x91\x92\xA8\xB8\xC0\xC5\xDF\xE0\xE5\xFF\x98\x01", 28);
    for (int i = 0; i < 3000; ++i) {
        QByteArray key;
        for (int n = int(rng() % 6); n > 0; --n)
            key += i < 256 ? char(rng() % 256) : pool[int(rng() % pool.size())];
        key.replace('\t', 'x').replace('I', 'y').replace('\r', 'z');
        file += key + (i % 7 ? "  " : "") + "\tt\r\n";
    }
    return file;
}

// The lookup compares straight from a key's bytes; that must order every
// key exactly as comparing its comparison form (NormalizeKey of GetEntryKey)
// does, whatever the key holds.
TEST(CompareWithKey, OrdersAsTheComparisonFormOfTheKey) {
    TempDrive drive;
    Translation t(drive.fs);
    std::mt19937 rng(1251);
    ASSERT_TRUE(t.reloadBytes(randomKeysFile(rng)));
    QStringList targets;
    for (int i = 0; i <= t.VocTop; ++i)
        targets << NormalizeKey(t.GetEntryKey(i)) << NormalizeKey(t.GetEntryKey(i)).toUpper();
    targets << QStringLiteral("a") << QStringLiteral("ё") << QStringLiteral("zzzzzzz")
            << QStringLiteral("\u0451\u0401");
    for (int i = -1; i <= t.VocTop + 1; ++i) {
        const QString form = NormalizeKey(t.GetEntryKey(i));
        for (int k = 0; k < 40; ++k) {
            const QString& target = targets[qsizetype(rng() % std::uint32_t(targets.size()))];
            ASSERT_EQ(t.table().compareWithKey(text16(target), i), compareText(target, form))
                << "entry " << i << " target " << target.toStdString();
        }
    }
}

// A probe answers what the search's `found` answers, for keys the table
// holds, keys the halving never reaches in a table out of order, and near
// misses; the key filter behind it follows a reload.
TEST(EntryProbe, FindsExactlyWhatTheSearchFinds) {
    TempDrive drive;
    Translation t(drive.fs);
    std::mt19937 rng(1251);
    ASSERT_TRUE(t.reloadBytes(randomKeysFile(rng)));
    const EntryProbe probe(t.table());
    int found = 0, unreached = 0, missing = 0;
    auto check = [&](const QString& target, bool held) {
        const bool expected = t.table().search(text16(target)).found;
        ASSERT_EQ(probe.has(text16(target)), expected) << target.toStdString();
        (expected ? found : held ? unreached : missing) += 1;
    };
    for (int i = 0; i <= t.VocTop; ++i) {
        const QString form = NormalizeKey(t.GetEntryKey(i));
        check(form, !form.isEmpty());
        check(form.toUpper(), !form.isEmpty());
        check(form + QLatin1Char('a'), false);
        check(form.chopped(std::min<qsizetype>(1, form.size())), false);
    }
    check(QStringLiteral("ice cream"), false);  // the target is taken as it is
    EXPECT_GT(found, 100) << unreached << " " << missing;
    EXPECT_GT(unreached, 100);  // keys there that the search misses: the probe misses them too
    EXPECT_GT(missing, 500);

    ASSERT_TRUE(t.reloadBytes(vocBytes({"ice cream\tn мороженое", "ёлка\tn fir tree", "Москва\tn Moscow"})));
    const EntryProbe after(t.table());
    for (const char* word : {"icecream", "ICECREAM", "елка", "МОСКВА"})
        EXPECT_TRUE(after.has(text16(QString::fromUtf8(word)))) << word;
    for (const char* word : {"ice cream", "ёлка", "a", "", "zebra"})
        EXPECT_FALSE(after.has(text16(QString::fromUtf8(word)))) << word;
}

}  // namespace
}  // namespace quill::test
