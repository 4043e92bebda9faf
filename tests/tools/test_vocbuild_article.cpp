// Mueller articles into one-line translations and Russian equivalents.
#include "Article.h"
#include "Codepage1251.h"
#include "VocbuildFixture.h"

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

TEST(Article, AVerbRicherThanItsNounComesFirstUnderItsOwnNumber) {
    const QString run = QStringLiteral(
        "run\n   [rʌn]\n   1. _n.\n      1) бег\n   2. _v. (ran - run)\n"
        "      1) бежать; бегать\n      2) двигаться, передвигаться\n");
    EXPECT_EQ(rendered(run),
              QStringList{"2. v [ran] (ran - run) 1) бежать; бегать 2) двигаться, передвигаться 1. n 1) бег"});
    // More verb senses but far less verb text: the noun stays first.
    const QString water = QStringLiteral(
        "water\n   1. _n.\n      1) вода; by water водным путём; on the water на лодке\n      2) водоём\n"
        "   2. _v.\n      1) мочить\n      2) поить\n      3) поливать\n");
    EXPECT_TRUE(rendered(water).value(0).startsWith(QStringLiteral("1. n 1) вода")));
}

TEST(Article, LongSensesKeepWholeClausesAndDropTheSubsensesOfACutPhrase) {
    RenderLimits limits;
    limits.sense = 30;
    limits.subsense = 20;
    Homonym h =
        parseArticle(QStringLiteral("go\n   _v.\n   1) идти; ходить; the train goes to London поезд идёт в Лондон; "
                                    "go about\n      а) расхаживать;\n      б) циркулировать\n"
                                    "   2) ехать\n      а) на поезде;\n      б) на машине\n"))
            .homonyms.at(0);
    EXPECT_EQ(renderHomonym(h, limits), QStringLiteral("v 1) идти; ходить 2) ехать а) на поезде; б) на машине"));

    // A long line is cut after a whole sense, with " ..." where it was cut.
    QString many = QStringLiteral("big\n   _a.\n");
    for (int i = 1; i <= 40; ++i)
        many += QStringLiteral("   %1) большой, крупный, огромный, громадный\n").arg(i);
    limits = RenderLimits{};
    limits.line = 400;
    const QString line = renderHomonym(parseArticle(many).homonyms.at(0), limits);
    EXPECT_LE(line.size(), 400 + 4);
    EXPECT_TRUE(line.endsWith(QStringLiteral("громадный ..."))) << line.toStdString();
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
