// What the program says for a word with English rules: a form's article
// headed by the form and its base, the word trimmed of punctuation, and
// suggestions for a word the dictionary lacks.
#include "english/EnglishRules.h"
#include "tests/dictionary/DictFixture.h"
#include "tests/english/EnglishFixture.h"

namespace quill::test {
namespace {

class Answer : public TableTest {
protected:
    void SetUp() override {
        load({
            QStringLiteral("go\t1. v [geu] (went - gone) идти"),
            QStringLiteral("make\t1. v [meik] (made) делать"),
            QStringLiteral("making\t1. ['meiking] pres.p. от make 1 2. n создание"),
            QStringLiteral("receive\tv [ri'si:v] получать"),
            QStringLiteral("relieve\tv [ri'li:v] облегчать"),
            QStringLiteral("run\t1. n [ran] бег 2. v бежать"),
            QStringLiteral("running\t1. ['raning] pres.p. от run 2 2. n беганье"),
            QStringLiteral("went\t[went] p. от go 1"),
            QStringLiteral("дом\tn house"),
        });
    }
    EnglishRules rules{std::make_shared<HunspellStems>(QString(), QString())};
};

TEST_F(Answer, AFormIsHeadedByItselfAndItsBase) {
    const WordAnswer makes = rules.answer(t, QStringLiteral("makes"));
    EXPECT_TRUE(makes.found);
    EXPECT_EQ(makes.key, QStringLiteral("make"));
    EXPECT_EQ(makes.lemma, QStringLiteral("make"));
    EXPECT_EQ(makes.text, QStringLiteral("makes → make\r\n1. v [meik] (made) делать"));
    // A form with an article of its own shows that article before its base's.
    const WordAnswer running = rules.answer(t, QStringLiteral("Running,"));
    EXPECT_EQ(running.word, QStringLiteral("running"));
    EXPECT_EQ(running.text, QStringLiteral("running → run\r\n1. ['raning] pres.p. от run 2 2. n беганье\r\n"
                                           "1. n [ran] бег 2. v бежать"));
    EXPECT_EQ(rules.answer(t, QStringLiteral("«went»")).text,
              QStringLiteral("went → go\r\n[went] p. от go 1\r\n1. v [geu] (went - gone) идти"));
    // A headword that is no form shows its article alone.
    const WordAnswer run = rules.answer(t, QStringLiteral("run"));
    EXPECT_EQ(run.text, QStringLiteral("1. n [ran] бег 2. v бежать"));
    EXPECT_EQ(run.key, QStringLiteral("run"));
    EXPECT_TRUE(run.suggestions.isEmpty());
    // The lookup state ends on the article shown.
    EXPECT_TRUE(t.LookupFound);
}

TEST_F(Answer, AMissingWordGetsSuggestions) {
    const WordAnswer a = rules.answer(t, QStringLiteral("recieve"));
    EXPECT_FALSE(a.found);
    EXPECT_EQ(a.text, qtText(kNoTranslation));
    EXPECT_EQ(a.suggestions, (QStringList{QStringLiteral("receive"), QStringLiteral("relieve")}));
    EXPECT_EQ(answerText(a), QStringLiteral("Нет перевода\r\nВозможно: receive, relieve"));
    // Nothing near: no line.
    const WordAnswer far = rules.answer(t, QStringLiteral("xylophone"));
    EXPECT_TRUE(far.suggestions.isEmpty());
    EXPECT_EQ(answerText(far), qtText(kNoTranslation));
    // Only punctuation: nothing to look up.
    EXPECT_EQ(rules.answer(t, QStringLiteral("...")).word, QString());
}

TEST_F(Answer, TheEntryBoxWithEnglishRules) {
    // The caret after the text, as typed.
    auto request = [&](const QString& text, const char* mode) {
        return translateEnglish(t, rules, text, int(text.size()), QString::fromLatin1(mode));
    };
    TranslateResult r = request(QStringLiteral("makes"), "Both");
    EXPECT_TRUE(r.shown);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(qtText(r.text), QStringLiteral("makes → make\r\n1. v [meik] (made) делать"));
    // A Russian word goes the usual way; the load mode still decides.
    r = request(QStringLiteral("дом"), "Both");
    EXPECT_EQ(qtText(r.text), QStringLiteral("n house"));
    r = request(QStringLiteral("makes"), "R-E");
    EXPECT_FALSE(r.shown);
    // Spaces alone clear the list as they do without the rules.
    r = request(QStringLiteral("  "), "Both");
    EXPECT_TRUE(r.cleared);
    EXPECT_TRUE(r.completions.replaced && r.completions.items.empty());
    // A missing word: the suggestions line under «Нет перевода».
    r = request(QStringLiteral("recieve"), "Both");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(qtText(r.text), QStringLiteral("Нет перевода\r\nВозможно: receive, relieve"));
}

// A reload of the dictionary is read again.
TEST_F(Answer, AReloadedTableIsReadAgain) {
    EXPECT_EQ(rules.answer(t, QStringLiteral("goes")).lemma, QStringLiteral("go"));
    // An article of its own that names no base keeps the word.
    load({QStringLiteral("go\tn [geu] игра го"), QStringLiteral("goes\tn [geuz] нечто")});
    EXPECT_EQ(rules.answer(t, QStringLiteral("goes")).lemma, QStringLiteral("goes"));
    load({QStringLiteral("go\tv [geu] идти")});
    EXPECT_EQ(rules.answer(t, QStringLiteral("goes")).lemma, QStringLiteral("go"));
}

// A word longer than every key and any ending is its own form with no
// suggestions; it is not taken apart letter by letter (200 K letters cost
// minutes that way).
TEST_F(Answer, AWordLongerThanEveryKeyIsItself) {
    const qsizetype n = 200'000;
    ASSERT_GT(n, wordLengthBound(t.table()));
    const QString ing = QString(n, u'a') + QStringLiteral("ing");
    EXPECT_EQ(rules.lemma(ing), ing);
    const WordAnswer a = rules.answer(t, ing);
    EXPECT_FALSE(a.found);
    EXPECT_EQ(a.lemma, ing);
    EXPECT_EQ(a.text, qtText(kNoTranslation));
    EXPECT_TRUE(a.suggestions.isEmpty());
    // Hyphens are no letters of the key: the key is short, the word is not.
    const QString hyphens = u'a' + QString(n, u'-') + u'a';
    EXPECT_EQ(rules.lemma(hyphens), hyphens);
    // The rules still work for words of the table's lengths.
    EXPECT_EQ(rules.lemma(QStringLiteral("making")), QStringLiteral("make"));
}

TEST(SuggestionDistance, SwapsCountOnce) {
    EXPECT_EQ(Suggestions::distance(u"recieve", u"receive", 2), 1);
    EXPECT_EQ(Suggestions::distance(u"recieve", u"relieve", 2), 1);
    EXPECT_EQ(Suggestions::distance(u"cat", u"cat", 2), 0);
    EXPECT_EQ(Suggestions::distance(u"cat", u"dog", 2), 3);  // beyond the limit
    EXPECT_EQ(Suggestions::distance(u"ab", u"abcde", 2), 3);
    EXPECT_EQ(Suggestions::distance(u"kitten", u"sitting", 3), 3);
}

TEST_F(RealDictionary, SuggestionsFromTheRealHeadwords) {
    const WordAnswer a = rules_->answer(*translation_, QStringLiteral("recieve"));
    ASSERT_GE(a.suggestions.size(), 2);
    EXPECT_LE(a.suggestions.size(), 5);
    EXPECT_EQ(a.suggestions.mid(0, 2), (QStringList{QStringLiteral("receive"), QStringLiteral("relieve")}));
    // A form is no misspelling.
    EXPECT_TRUE(rules_->answer(*translation_, QStringLiteral("studies")).suggestions.isEmpty());
}

}  // namespace
}  // namespace quill::test
