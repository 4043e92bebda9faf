// Mueller articles into one-line translations and Russian equivalents.
#include "platform/Codepage1251.h"
#include "tests/tools/VocbuildFixture.h"
#include "tools/vocbuild/Article.h"

namespace quill::test {
namespace {

using namespace quill::vocbuild;

// The article's homonyms as the builder writes them.
QStringList rendered(const QString& article) {
    QStringList out;
    for (const Homonym& h : parseArticle(toCodePage(article)).homonyms)
        out.append(renderHomonym(h));
    return out;
}

TEST(Article, PhoneticLettersBecomeReadableStandIns) {
    // Every character of the source that code page 1251 lacks.
    const QString ipa = QStringLiteral("[↗ɪɜɛʊɘæ↘ʃʌŋɑʒθð]");
    int dropped = 0;
    const QString text = toCodePage(ipa, &dropped);
    EXPECT_EQ(text, QStringLiteral("['ieeuoae,shangazhthdh]"));
    EXPECT_EQ(dropped, 0);
    int unmapped = -1;
    textToCp1251(text, Unmappable::Skip, ' ', &unmapped);
    EXPECT_EQ(unmapped, 0);

    EXPECT_EQ(toCodePage(QStringLiteral("café naïve")), QStringLiteral("cafe naive"));
    dropped = 0;
    EXPECT_EQ(toCodePage(QStringLiteral("a中b"), &dropped), QStringLiteral("ab"));  // dropped, never '?'
    EXPECT_EQ(dropped, 1);
}

TEST(Article, PartOfSpeechLeadsTheLineWithTheTranscriptionAfterIt) {
    const struct {
        const char* name;
        const char* article;
        QStringList lines;
    } cases[] = {
        {"noun",
         "city\n   [↗sɪtɪ] _n.\n   1) город\n   2) _attr. городской\n",
         {"n ['siti] 1) город 2) attr. городской"}},
        {"homonym head carried into its first part",
         "cat\n   _I  [kæt]\n      1. _n.\n         1) кот\n      2. _v.\n         1) бить плетью\n"
         "   _II [kæt] _n. _разг. гусеничный трактор\n",
         {"1. n [kaet] 1) кот 2. v 1) бить плетью", "n [kaet] разг. гусеничный трактор"}},
        {"transcriptions joined by a comma",
         "house\n   1. _n. [haʊs], _pl. [↗haʊzɪz]\n      1) дом\n",
         {"1. n [haus], pl. ['hauziz] 1) дом"}},
        {"labels lose the underscore", "gone\n   [gɘn] _p-p. от go\n", {"[gon] p.p. от go"}},
        {"letters repeat the headword in small letters", "D\n   d [di:] _n. 1) буква\n", {"n [di:] 1) буква"}},
        {"a blank line for a lost homonym number",
         "ally\n   \n      1. _n. союзник\n      2. _v. соединять\n   _II [↗ælɪ] _n. шарик\n",
         {"1. n союзник 2. v соединять", "n ['aeli] шарик"}},
        {"a blank line for a lost first part",
         "channel\n   [↗tʃænl] _n.\n   \n      1) пролив\n      2) канал\n   2. _v.\n      1) рыть канаву\n",
         {"1. n ['tshaenl] 1) пролив 2) канал 2. v 1) рыть канаву"}},
        {"lines broken at a hyphen", "x\n   _n. северо-\n   восток; из-\n   за\n", {"n северо-восток; из-за"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rendered(QString::fromUtf8(c.article)), c.lines) << c.name;
}

TEST(Article, PartsAndSensesKeepTheSourcesOrderAndNumbers) {
    // The noun first, as the source has it, however much richer the verb is;
    // the line then starts with the noun's mark for the suffix rules.
    const QString run = QStringLiteral(
        "run\n   [rʌn]\n   1. _n.\n      1) бег\n   2. _v. (ran - run)\n"
        "      1) бежать; бегать\n      2) двигаться, передвигаться\n      3) течь\n");
    EXPECT_EQ(rendered(run),
              QStringList{"1. n [ran] 1) бег 2. v (ran - run) 1) бежать; бегать 2) двигаться, передвигаться 3) течь"});
    // Numbers as written: a gap stays a gap, "10)" glued to its text gets its
    // space (and the lost "1." before "2." is put back, as always).
    const QString gaps =
        QStringLiteral("herd\n   _n.\n   1) стадо\n   3) толпа\n   10)косяк рыбы\n   2. _v. собирать\n");
    EXPECT_EQ(rendered(gaps), QStringList{"1. n 1) стадо 3) толпа 10) косяк рыбы 2. v собирать"});
}

TEST(Article, LongArticlesKeepTheirWholeText) {
    // Every clause, example and sub-sense, with the source's own punctuation.
    Homonym h =
        parseArticle(QStringLiteral("go\n   _v.\n   1) идти; ходить; the train goes to London поезд идёт в Лондон; "
                                    "go about\n      а) расхаживать;\n      б) циркулировать\n"
                                    "   2) ехать\n      а) на поезде;\n      б) на машине\n"))
            .homonyms.at(0);
    EXPECT_EQ(renderHomonym(h), QStringLiteral("v 1) идти; ходить; the train goes to London поезд идёт в Лондон; "
                                               "go about а) расхаживать; б) циркулировать 2) ехать а) на поезде; "
                                               "б) на машине"));

    // Far longer than a popup's screen: nothing is cut, nothing marked as cut.
    QString many = QStringLiteral("big\n   _a.\n");
    for (int i = 1; i <= 60; ++i)
        many += QStringLiteral("   %1) большой, крупный, огромный, громадный; a big house большой дом\n").arg(i);
    const QString line = renderHomonym(parseArticle(many).homonyms.at(0));
    EXPECT_GT(line.size(), 3000);
    EXPECT_EQ(line.count(QStringLiteral("большой дом")), 60);
    EXPECT_TRUE(line.endsWith(QStringLiteral("60) большой, крупный, огромный, громадный; a big house большой дом")))
        << line.right(80).toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("...")));
}

TEST(Article, RussianGlossesWithTheirRank) {
    const Homonym h =
        parseArticle(QStringLiteral("cat\n   [kæt] _n.\n   1) кот; кошка; tom cat кот; pussy cat кошечка\n"
                                    "   2) _зоол. животное (семейства кошачьих)\n"
                                    "   3) большой, старинный город\n   4) кошка (плеть), что-л. вроде\n"
                                    "   5) один, два, три, четыре слова здесь\n"))
            .homonyms.at(0);
    std::vector<std::pair<QString, int>> got;
    for (const Gloss& g : russianGlosses(h))
        got.emplace_back(g.russian, g.tier);
    const std::vector<std::pair<QString, int>> expected = {
        {"кот", 0},              // the first translation
        {"кошка", 1},            // the first sense's second; nothing from the examples after it
        {"животное", 1},         // label and remark left out
        {"старинный город", 1},  // "большой" only qualifies the noun
        {"кошка", 2},            // "что-л. вроде" is no plain translation
        {"один", 2},
        {"два", 3},
        {"три", 3},
        {"четыре слова здесь", 3},
    };
    EXPECT_EQ(got, expected);
}

TEST(Article, AHeadWithoutTranslationIsNoSense) {
    const Homonym h =
        parseArticle(QStringLiteral("good\n   1. _a. (better - best)\n      1) хороший\n")).homonyms.at(0);
    const std::vector<Gloss> g = russianGlosses(h);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].russian, QStringLiteral("хороший"));
    EXPECT_EQ(g[0].tier, 0);
}

}  // namespace
}  // namespace quill::test
