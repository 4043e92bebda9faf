/*
 * Gives the English-rules answer for a word, both for the entry box and for listed words. It trims
 * the text to its letters, finds the word's dictionary form, and looks up the word and its base in
 * the loaded table. EnglishRules keeps a headword index and a DictionaryForms built over it, and
 * sync() rebuilds both whenever the table or its generation changes. Suggestions are built only on
 * the first miss. translateEnglish() wraps Translation::request and replaces the text only when
 * the word was shown and is English.
 */
#include "english/EnglishRules.h"

#include "dictionary/Normalize.h"

namespace quill {

namespace {

// Only ASCII letters count, so a word with an accented letter fails isEnglishWord.
bool isLatinLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isApostrophe(QChar c) {
    return c == u'\'' || c == QChar(0x2019);
}

const QString kArrow = QStringLiteral(" → ");
const QString kLineBreak = QStringLiteral("\r\n");

}  // namespace

// Only the ends are stripped and inner punctuation stays, so "'don't," gives "don't"; text without
// a letter gives an empty string.
QString trimmedWord(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && !text[from].isLetter())
        ++from;
    while (to > from && !text[to - 1].isLetter())
        --to;
    return text.mid(from, to - from);
}

// Needs at least one letter, so "-" or "'" alone is rejected, as is any digit or space.
bool isEnglishWord(const QString& word) {
    if (word.isEmpty())
        return false;
    bool letter = false;
    for (QChar c : word) {
        if (isLatinLetter(c))
            letter = true;
        else if (!isApostrophe(c) && c != u'-')
            return false;
    }
    return letter;
}

EnglishRules::EnglishRules() : EnglishRules(std::make_shared<HunspellStems>()) {}

// A null stems pointer becomes a HunspellStems made from two empty strings, so stems_.get() handed
// to DictionaryForms is never null.
EnglishRules::EnglishRules(std::shared_ptr<const HunspellStems> stems)
    : stems_(stems ? std::move(stems) : std::make_shared<HunspellStems>(QString(), QString())),
      index_(std::make_unique<HeadwordIndex>()),
      forms_(std::make_unique<DictionaryForms>(*index_, stems_.get())) {}

EnglishRules::~EnglishRules() = default;

void EnglishRules::sync(const VocCore& table) {
    if (&table == table_ && table.generation() == generation_)
        return;
    table_ = &table;
    generation_ = table.generation();
    // Both suggestions_ and forms_ refer into the old index, so they are dropped before index_ is
    // replaced.
    suggestions_.reset();
    forms_.reset();
    index_ = std::make_unique<HeadwordIndex>(table);
    forms_ = std::make_unique<DictionaryForms>(*index_, stems_.get());
}

QString EnglishRules::lemma(const QString& word) {
    return forms_->lemma(word);
}

QStringList EnglishRules::suggestionsFor(const QString& word) {
    // Two edits from no headword.
    const qsizetype bound = index_->wordBound();
    // The key is built only when the raw word is already too long; a word is skipped only if both
    // exceed the bound.
    if (word.size() > bound && englishKey(word).size() > bound)
        return {};
    if (!suggestions_)
        suggestions_ = std::make_unique<Suggestions>(*index_);
    return suggestions_->near(word);
}

WordAnswer EnglishRules::answer(Translation& t, const QString& text) {
    sync(t.table());
    WordAnswer a;
    a.word = trimmedWord(text).toLower();
    if (a.word.isEmpty()) {
        a.text = qtText(kNoTranslation);
        return a;
    }
    const QString ownKey = LowerLatin(NormalizeKey(a.word));
    const LookupResult own = t.lookUp(ownKey);
    a.lemma = isEnglishWord(a.word) ? forms_->lemma(a.word) : a.word;
    // A lemma with the same englishKey as the word falls through to the word's own article.
    if (a.lemma != a.word && englishKey(a.lemma) != englishKey(a.word)) {
        const QString baseKey = LowerLatin(NormalizeKey(a.lemma));
        const LookupResult base = t.lookUp(baseKey);
        if (base.found) {
            // The form's article headed by the form and its base.
            a.found = true;
            a.ownEntry = own.found;
            a.key = baseKey;
            // E.g. "makes → make", then the form's own article when it has one, then the base's.
            a.text = a.word + kArrow + a.lemma + kLineBreak;
            if (own.found)
                a.text += qtText(own.text) + kLineBreak;
            a.text += qtText(base.text);
            ReplaceTabs(a.text);
            return a;
        }
        // Repeats the word's lookup so the dictionary's lookup state ends on the word, not on the
        // missing base.
        t.lookUp(ownKey);
    }
    if (own.found) {
        a.found = a.ownEntry = true;
        a.key = qtText(own.key);
        a.text = qtText(own.text);
        ReplaceTabs(a.text);
        return a;
    }
    a.text = qtText(kNoTranslation);
    if (isEnglishWord(a.word))
        a.suggestions = suggestionsFor(a.word);
    return a;
}

QString answerText(const WordAnswer& answer) {
    if (answer.found || answer.suggestions.isEmpty())
        return answer.text;
    // A miss with suggestions gains a line under the text: "Возможно: receive, relieve".
    return answer.text + kLineBreak + kSuggestionsHeading + answer.suggestions.join(QStringLiteral(", "));
}

TranslateResult translateEnglish(Translation& t, EnglishRules& rules, const QString& entryText, int caret,
                                 const QString& loadMode, WordAnswer* answer) {
    const QString word = trimmedWord(entryText);
    TranslateRequest request = Translation::entryRequest(entryText, caret, loadMode);
    if (!word.isEmpty())
        request.word = Text16(text16(word));
    TranslateResult r = t.request(request);
    // Hidden requests and non-English words keep Translation's own result.
    if (!r.shown || !isEnglishWord(word))
        return r;
    WordAnswer a = rules.answer(t, word);
    r.found = a.found;
    r.text = Text16(text16(answerText(a)));
    if (answer)
        *answer = std::move(a);
    return r;
}

WordAnswer answerListed(Translation& t, EnglishRules* rules, const QString& word) {
    return rules ? rules->answer(t, word) : t.answer(word);
}

}  // namespace quill
