#pragma once
// English rules: the dictionary forms of English words and suggestions for
// words the dictionary lacks, over the loaded dictionary table, and the one
// answer to "what does the program say for this word" that the entry box,
// the word list, the study cards and the companion all ask.
//
//   Translation (the loaded table)
//     -> sync(): HeadwordIndex (headwords, parts of speech, the forms the
//        articles name) built once per dictionary load; Suggestions built on
//        first use
//     -> DictionaryForms::lemma(): a word's dictionary form, once per
//        distinct word (HunspellStems and the suffix rules)
//     -> answer(): the word trimmed of punctuation around it; its own
//        article, or for a form "makes → make" and the base's article; or
//        «Нет перевода» and up to five headwords near it.
// The program only asks any of this with the switch «Разбор по правилам
// английского языка» on; with it off nothing here runs.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "dictionary/Translation.h"
#include "english/DictionaryForms.h"
#include "english/HeadwordIndex.h"
#include "english/HunspellStems.h"
#include "english/Suggestions.h"

namespace quill {

/// The heading of the suggestions line («Возможно: receive, relieve»).
inline const QString kSuggestionsHeading = QStringLiteral("Возможно: ");

/// The word of a pasted or typed text: letters (and apostrophes between
/// them) with everything around them taken off ("Running," -> "Running").
QString trimmedWord(const QString& text);

/// Whether `word` is an English word: Latin letters with apostrophes or
/// hyphens inside.
bool isEnglishWord(const QString& word);

class EnglishRules {
public:
    /// With Debian's Hunspell dictionary where it is installed.
    EnglishRules();
    /// With the given stems (an empty HunspellStems for the suffix rules alone).
    explicit EnglishRules(std::shared_ptr<const HunspellStems> stems);
    ~EnglishRules();

    /// Reads the table again when it is not the one read last (start-up, or
    /// a reload from the options dialog).
    void sync(const VocCore& table);
    void sync(const Translation& translation) { sync(translation.table()); }

    /// The dictionary form of a word as a text spells it (see
    /// DictionaryForms::lemma); sync() first.
    QString lemma(const QString& word);
    /// Room for the dictionary forms of `words` distinct words (see
    /// DictionaryForms::reserve); sync() first.
    void reserveLemmas(qsizetype words) { forms_->reserve(words); }

    /// What the program says for `text` (a word typed, pasted or listed)
    /// with the English rules: the English variant of Translation::answer.
    /// Leaves the dictionary's LookupState on the last lookup.
    WordAnswer answer(Translation& translation, const QString& text);

    /// Up to five headwords near `word`.
    QStringList suggestionsFor(const QString& word);

    const HeadwordIndex& headwords() const { return *index_; }
    const HunspellStems& stems() const { return *stems_; }

private:
    std::shared_ptr<const HunspellStems> stems_;
    std::unique_ptr<HeadwordIndex> index_;
    std::unique_ptr<DictionaryForms> forms_;
    std::unique_ptr<Suggestions> suggestions_;
    // The table read last and its load.
    const VocCore* table_ = nullptr;
    std::uint64_t generation_ = 0;
};

/// The entry box's request with English rules: as Translation::request for
/// the load mode check and the completion list, on the word trimmed of
/// punctuation around it; an English word's text is answer()'s, with the
/// suggestions line under «Нет перевода», and so is its `found`.
/// `answer` (when given) receives the answer behind the text.
TranslateResult translateEnglish(Translation& translation, EnglishRules& rules, const QString& entryText, int caret,
                                 const QString& loadMode, WordAnswer* answer = nullptr);

/// What the program says for a listed word (a click on a row of the word
/// list, a study card): with the English rules (`rules` not null) their
/// answer, else the dictionary's (Translation::answer).
WordAnswer answerListed(Translation& translation, EnglishRules* rules, const QString& word);

/// The text to show for an answer: its text, and under a missing word the
/// line «Возможно: …» when there are suggestions.
QString answerText(const WordAnswer& answer);

}  // namespace quill
