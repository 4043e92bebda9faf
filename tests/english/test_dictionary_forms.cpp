// Dictionary forms of English words: the real dictionary with Hunspell and
// without it, and small dictionaries that show how articles are read.
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <thread>

#include "english/DictionaryForms.h"
#include "english/HeadwordIndex.h"
#include "english/HunspellStems.h"
#include "tests/dictionary/DictFixture.h"
#include "tests/english/EnglishFixture.h"

namespace quill::test {
namespace {

struct FormCase {
    const char* word;
    const char* lemma;
};

// What a learner looks up for each word of a running text.
const FormCase kForms[] = {
    // regular -s, -ed, -ing, with "-s" tried before "-es"
    {"books", "book"},
    {"makes", "make"},
    {"takes", "take"},
    {"times", "time"},
    {"lines", "line"},
    {"files", "file"},
    {"sites", "site"},
    {"hopes", "hope"},
    {"scopes", "scope"},
    {"boxes", "box"},
    {"goes", "go"},
    {"walked", "walk"},
    {"passed", "pass"},
    {"modified", "modify"},
    {"wanted", "want"},
    // a final e restored
    {"making", "make"},
    {"hoped", "hope"},
    {"hoping", "hope"},
    {"using", "use"},
    {"used", "use"},
    {"agreed", "agree"},
    // y -> i undone
    {"studies", "study"},
    {"copied", "copy"},
    {"cities", "city"},
    {"happier", "happy"},
    // a doubled consonant undone
    {"stopped", "stop"},
    {"planned", "plan"},
    {"running", "run"},
    {"bigger", "big"},
    {"biggest", "big"},
    // -er, -est of adjectives
    {"safest", "safe"},
    {"faster", "fast"},
    {"longest", "long"},
    // the dictionary's own form references
    {"went", "go"},
    {"gone", "go"},
    {"children", "child"},
    {"feet", "foot"},
    {"taken", "take"},
    {"was", "be"},
    {"were", "be"},
    {"is", "be"},
    {"been", "be"},
    {"better", "good"},
    {"made", "make"},
    {"had", "have"},
    {"men", "man"},
    // possessive, and contractions that stay
    {"dog's", "dog"},
    {"dog’s", "dog"},
    {"children's", "child"},
    {"it's", "it's"},
    {"don't", "don't"},
    // traps: the ending belongs to the word, or the base is of another part
    // of speech
    {"news", "news"},
    {"series", "series"},
    {"hiss", "hiss"},
    {"bus", "bus"},
    {"ones", "one"},
    {"uses", "use"},
    {"notes", "note"},
    {"codes", "code"},
    {"us", "us"},
    {"number", "number"},
    {"matter", "matter"},
    {"seed", "seed"},
    {"need", "need"},
    {"thing", "thing"},
    {"during", "during"},
    // no base at all
    {"quillmere", "quillmere"},
};

TEST_F(RealDictionary, WordsAndTheirDictionaryForms) {
    for (const FormCase& c : kForms)
        EXPECT_EQ(rules_->lemma(QString::fromUtf8(c.word)), QString::fromUtf8(c.lemma)) << c.word;
}

TEST_F(RealDictionary, TheArticlesNameAbout2300Forms) {
    const HeadwordIndex& index = rules_->headwords();
    EXPECT_GT(index.formCount(), 2000);
    EXPECT_LT(index.formCount(), 2600);
    EXPECT_GT(index.headwordCount(), 30000);
}

// Without Hunspell's dictionary the suffix rules alone still find the
// regular forms and keep the traps.
TEST_F(RealDictionary, WithoutHunspellTheSuffixRulesAlone) {
    EnglishRules alone(
        std::make_shared<HunspellStems>(QStringLiteral("/nonexistent.aff"), QStringLiteral("/nonexistent.dic")));
    EXPECT_FALSE(alone.stems().available());
    alone.sync(*translation_);
    const FormCase cases[] = {{"makes", "make"},   {"making", "make"},  {"hoped", "hope"},    {"studies", "study"},
                              {"stopped", "stop"}, {"safest", "safe"},  {"went", "go"},       {"uses", "use"},
                              {"notes", "note"},   {"news", "news"},    {"series", "series"}, {"bus", "bus"},
                              {"seed", "seed"},    {"number", "number"}};
    for (const FormCase& c : cases)
        EXPECT_EQ(alone.lemma(QString::fromUtf8(c.word)), QString::fromUtf8(c.lemma)) << c.word;
}

TEST_F(RealDictionary, NamesOnlyLoseTheirPossessive) {
    EXPECT_EQ(rules_->lemma(QStringLiteral("Alice's")), QStringLiteral("Alice"));
    EXPECT_EQ(rules_->lemma(QStringLiteral("Adams")), QStringLiteral("Adams"));
}

// Hunspell reads each dictionary once per run and keeps it: English rules
// made again, or a second set of stems on the same files, ask the same one,
// and one going away leaves the other answering.
TEST_F(RealDictionary, HunspellsDictionaryOutlivesTheStemsThatReadIt) {
    const QString aff = QStringLiteral("/usr/share/hunspell/en_US.aff");
    const QString dic = QStringLiteral("/usr/share/hunspell/en_US.dic");
    if (!QFileInfo::exists(dic))
        GTEST_SKIP() << "hunspell-en-us is not installed";
    auto first = std::make_unique<HunspellStems>(aff, dic);
    const QStringList belonging = first->stems(QStringLiteral("belonging"));
    EXPECT_TRUE(belonging.contains(QStringLiteral("belong"))) << belonging.join(u',').toStdString();
    first.reset();
    HunspellStems second(aff, dic);
    EXPECT_EQ(second.stems(QStringLiteral("belonging")), belonging);
    EXPECT_TRUE(second.knows(QStringLiteral("belonging")));
    EXPECT_FALSE(second.knows(QStringLiteral("belongging")));
}

// hasStem() asks a Hunspell made over the dictionary's lines of the two
// words alone; its answer is the whole dictionary's.
TEST_F(RealDictionary, AStemFoundInTheWordsOwnLinesIsTheWholeDictionarys) {
    const QString aff = QStringLiteral("/usr/share/hunspell/en_US.aff");
    const QString dic = QStringLiteral("/usr/share/hunspell/en_US.dic");
    if (!QFileInfo::exists(dic))
        GTEST_SKIP() << "hunspell-en-us is not installed";
    struct StemCase {
        const char* word;
        const char* base;
        bool stem;
    };
    // As Hunspell reads them: "hoped" is hop + ed, "stopped" and "running"
    // only words of their own, "news" new + s.
    const StemCase cases[] = {
        // regular -s, -ed, -ing, -er, -est
        {"books", "book", true},
        {"walked", "walk", true},
        {"walking", "walk", true},
        {"faster", "fast", true},
        {"fastest", "fast", true},
        // a final e, a final y, a doubled consonant
        {"hoped", "hop", true},
        {"hoped", "hope", false},
        {"hoping", "hop", true},
        {"hoping", "hope", false},
        {"studies", "study", true},
        {"happier", "happy", true},
        {"stopped", "stop", false},
        {"biggest", "big", false},
        // words with a line of their own
        {"makes", "make", true},
        {"notes", "note", true},
        {"uses", "use", true},
        {"codes", "code", true},
        {"belonging", "belong", true},
        {"running", "run", false},
        {"news", "new", true},
        {"number", "numb", true},
        {"sometimes", "sometime", true},
        // no stem: another cut, no word, the word itself
        {"notes", "not", false},
        {"running", "runn", false},
        {"makes", "makes", false},
        {"o'clock", "o'clock", false},
        {"quillmeres", "quillmere", false},
        // a capital and a hyphen: the whole dictionary
        {"Notes", "note", true},
        {"Notes", "Note", false},
        {"well-known", "know", false},
    };
    const HunspellStems small(aff, dic);
    const HunspellStems whole(aff, dic);
    for (const StemCase& c : cases) {
        const QString word = QString::fromUtf8(c.word);
        const QString base = QString::fromUtf8(c.base);
        EXPECT_EQ(whole.stems(word).contains(base), c.stem) << c.word << " " << c.base;
        EXPECT_EQ(small.hasStem(word, base), c.stem) << c.word << " " << c.base;
        EXPECT_EQ(small.hasStem(word, base), c.stem) << c.word << " " << c.base << " asked again";
    }
}

// With compound flags on lines of letters a word's stems come from other
// lines too ("football" is foot + ball): the answer is the whole
// dictionary's, never that of the two words' lines alone.
TEST(HunspellFiles, AffixesThatJoinLinesAreAskedOfTheWholeDictionary) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return f.fileName();
    };
    const QString aff = write("c.aff", "SET UTF-8\nCOMPOUNDFLAG C\nSFX S Y 1\nSFX S 0 s .\n");
    const QString dic = write("c.dic", "2\nfoot/C\nball/CS\n");
    const HunspellStems whole(aff, dic);
    if (!whole.available())
        GTEST_SKIP() << "Hunspell's library is not installed";
    ASSERT_TRUE(whole.stems(QStringLiteral("football")).contains(QStringLiteral("foot")));
    const HunspellStems small(aff, dic);
    EXPECT_TRUE(small.hasStem(QStringLiteral("football"), QStringLiteral("foot")));
    EXPECT_TRUE(small.hasStem(QStringLiteral("balls"), QStringLiteral("ball")));
}

// ---- Articles read from small dictionaries ------------------------------

class ArticleReading : public TableTest {};

TEST_F(ArticleReading, TheHeadOfAnArticleNamesTheBase) {
    load({
        QStringLiteral("be I\tv [bi:] (sing was, pl. were - been) 1) быть"),
        QStringLiteral("cat\t1. n [kaet] кошка"),
        QStringLiteral("datum\tn ['deitem] данная величина"),
        QStringLiteral("data\tn ['deite] pl. 1) pl. от datum 2) данные"),
        QStringLiteral("fall\t1. n [fo:l] падение 2. v падать"),
        QStringLiteral("fell IV\t1. v [fel] 1) рубить 2. n лес; V [fel] p. от fall 2"),
        QStringLiteral("go\t1. v [geu] (went - gone) 1) идти"),
        QStringLiteral("gone\t1. [gon] p.p. от go 1; a man gone ninety 2. a 1) ушедший"),
        QStringLiteral("good\t1. a [gud] (better - best) 1) хороший"),
        QStringLiteral("had\t[haed] (полная форма); [hed] (редуцированные формы) p. и p.p. от have 1"),
        QStringLiteral("have\tv [haev] иметь"),
        QStringLiteral("last I\t1. a [la:st] 1) sup. от late 1; 2) последний"),
        QStringLiteral("late\ta [leit] поздний"),
        QStringLiteral("there II\t[dhee] слово, употр. с гл. to be (there is)"),
        QStringLiteral("was\t[woz] (полная форма) прошедшее время ед. ч. гл. to be"),
        QStringLiteral("went\t[went] p. от go 1"),
        QStringLiteral("worst\t1. a [we:st] (sup. от bad 1) наихудший"),
    });
    HeadwordIndex index(t.table());
    EXPECT_EQ(index.formBase(QStringLiteral("went")), QStringLiteral("go"));
    EXPECT_EQ(index.formBase(QStringLiteral("gone")), QStringLiteral("go"));  // though it has senses
    EXPECT_EQ(index.formBase(QStringLiteral("had")), QStringLiteral("have"));
    EXPECT_EQ(index.formBase(QStringLiteral("was")), QStringLiteral("be"));
    EXPECT_EQ(index.formBase(QStringLiteral("fell")), QStringLiteral("fall"));  // a homonym inside a line
    // A label inside a sense is no reference of the article; "there" only
    // goes with "to be"; "bad" is no headword here.
    EXPECT_EQ(index.formBase(QStringLiteral("last")), QString());
    EXPECT_EQ(index.formBase(QStringLiteral("data")), QString());
    EXPECT_EQ(index.formBase(QStringLiteral("there")), QString());
    EXPECT_EQ(index.formBase(QStringLiteral("worst")), QString());
    EXPECT_TRUE(index.mentions(*index.find(QStringLiteral("last")), *index.find(QStringLiteral("late"))));
    EXPECT_FALSE(index.mentions(*index.find(QStringLiteral("late")), *index.find(QStringLiteral("last"))));
    // Parts of speech from the start and the part numbers.
    EXPECT_EQ(index.find(QStringLiteral("fall"))->pos, PosNoun | PosVerb);
    EXPECT_EQ(index.find(QStringLiteral("gone"))->pos, PosAdjective);
    EXPECT_EQ(index.find(QStringLiteral("be"))->pos, PosVerb);
    EXPECT_EQ(index.find(QStringLiteral("fell"))->pos, PosVerb | PosNoun);
}

// Spellings with the same comparison form are one headword: the first
// spelling kept, the parts of speech and the bases named of all of them.
// "does" goes to "do" with no article of its own, and is no headword then.
TEST_F(ArticleReading, SpellingsOfOneKeyAreOneHeadword) {
    load({
        QStringLiteral("bath-room\tn ['ba:thrum] ванная"),
        QStringLiteral("bathroom\tv [-] мыться; 1) pl. от bath"),
        QStringLiteral("bath\tn [ba:th] ванна"),
        QStringLiteral("do\tv [du:] (did - done) делать"),
    });
    HeadwordIndex index(t.table());
    const HeadwordIndex::Headword* room = index.find(QStringLiteral("bathroom"));
    ASSERT_TRUE(room);
    EXPECT_EQ(index.spelling(*room), QStringLiteral("bath-room"));
    EXPECT_EQ(room->pos, PosNoun | PosVerb);
    EXPECT_TRUE(index.mentions(*room, *index.find(QStringLiteral("bath"))));
    EXPECT_EQ(index.headwordCount(), 3);
    EXPECT_FALSE(index.find(QStringLiteral("does")));
    EXPECT_EQ(index.formBase(QStringLiteral("does")), QStringLiteral("do"));
    EXPECT_EQ(index.formCount(), 1);
    DictionaryForms forms(index, nullptr);
    EXPECT_EQ(forms.lemma(QStringLiteral("does")), QStringLiteral("do"));
    EXPECT_EQ(forms.lemma(QStringLiteral("bathrooms")), QStringLiteral("bath-room"));
    EXPECT_EQ(forms.lemma(QStringLiteral("Bathrooms")), QStringLiteral("Bathrooms"));
}

TEST_F(ArticleReading, APartOfSpeechThatTakesTheEnding) {
    load({
        QStringLiteral("cod I\tn [kod] треска"),
        QStringLiteral("cod II\tv [kod] надувать"),
        QStringLiteral("code\t1. n [keud] кодекс 2. v кодировать"),
        QStringLiteral("new\ta [nju:] новый"),
        QStringLiteral("news\tn [nju:z] pl. новость"),
        QStringLiteral("not\tadv [not] не"),
        QStringLiteral("safe\t1. n [seif] сейф 2. a невредимый"),
        QStringLiteral("us\t[as] pron. pers. obj. от we"),
        QStringLiteral("use\t1. n [ju:s] употребление 2. v употреблять"),
    });
    HeadwordIndex index(t.table());
    DictionaryForms forms(index, nullptr);
    EXPECT_EQ(forms.lemma(QStringLiteral("uses")), QStringLiteral("use"));
    EXPECT_EQ(forms.lemma(QStringLiteral("using")), QStringLiteral("use"));
    EXPECT_EQ(forms.lemma(QStringLiteral("codes")), QStringLiteral("code"));
    EXPECT_EQ(forms.lemma(QStringLiteral("coded")), QStringLiteral("code"));
    EXPECT_EQ(forms.lemma(QStringLiteral("nots")), QStringLiteral("nots"));  // an adverb takes no -s
    EXPECT_EQ(forms.lemma(QStringLiteral("news")), QStringLiteral("news"));  // an adjective takes no -s
    EXPECT_EQ(forms.lemma(QStringLiteral("newest")), QStringLiteral("new"));
    EXPECT_EQ(forms.lemma(QStringLiteral("safest")), QStringLiteral("safe"));
    EXPECT_EQ(forms.lemma(QStringLiteral("safes")), QStringLiteral("safe"));
    EXPECT_EQ(forms.lemma(QStringLiteral("us")), QStringLiteral("us"));  // "obj." is no form label
    // Worked out once per distinct word.
    EXPECT_EQ(forms.cachedWords(), 10);
    forms.lemma(QStringLiteral("uses"));
    EXPECT_EQ(forms.cachedWords(), 10);
}

// The word list groups on its worker while the window may answer a lookup:
// two threads asking at once get what one thread gets.
TEST_F(ArticleReading, TwoThreadsAskingAtOnceGetOneThreadsForms) {
    load({
        QStringLiteral("code\t1. n [keud] кодекс 2. v кодировать"),
        QStringLiteral("use\t1. n [ju:s] употребление 2. v употреблять"),
        QStringLiteral("walk\t1. n [wo:k] прогулка 2. v гулять"),
    });
    HeadwordIndex index(t.table());
    QStringList words;
    for (int i = 0; i < 20000; ++i)
        words << QStringLiteral("walk%1s").arg(i) << QStringLiteral("codes") << QStringLiteral("using");
    DictionaryForms alone(index, nullptr);
    QStringList expected;
    for (const QString& w : words)
        expected << alone.lemma(w);
    DictionaryForms shared(index, nullptr);
    QStringList got[2];
    std::thread other([&] {
        for (const QString& w : words)
            got[1] << shared.lemma(w);
    });
    for (const QString& w : words)
        got[0] << shared.lemma(w);
    other.join();
    EXPECT_EQ(got[0], expected);
    EXPECT_EQ(got[1], expected);
}

}  // namespace
}  // namespace quill::test
