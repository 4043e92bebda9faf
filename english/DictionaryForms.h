#pragma once
// The dictionary form (lemma) of an English word: the headword of vocE-R
// under which a learner looks the word up.
//
//   a word as the text spells it
//     -> possessive: "dog's" is read as "dog" (contractions such as "it's",
//        "don't" and the dictionary's own "o'clock" stay themselves)
//     -> the base that the dictionary's own article names ("went" -> go,
//        "children" -> child, "was" -> be; HeadwordIndex)
//     -> else the base of a regular inflection that is a headword of a part
//        of speech taking the ending: nouns and verbs -s/-es, verbs -ed/-ing,
//        adjectives -er/-est.  The candidates are Hunspell's stems and the
//        suffix rules (every fitting ending, "-s" before "-es"; final e
//        restored; y->i undone; a doubled consonant undone).  A word with an
//        article of its own takes a base only when its article names that
//        base or Hunspell derives it from the base (never for -er/-est,
//        where "number", "matter" and "forest" are words of their own)
//     -> else the word itself.
// Each distinct word is worked out once and kept (lemma()), so a text's
// running words cost one hash lookup each.

#include <QHash>
#include <QString>
#include <mutex>
#include <string_view>

#include "english/HeadwordIndex.h"
#include "english/HunspellStems.h"

namespace quill {

class DictionaryForms {
public:
    /// `stems` may be null or empty: the suffix rules work alone then.
    DictionaryForms(const HeadwordIndex& index, const HunspellStems* stems) : index_(index), stems_(stems) {}

    /// The dictionary form of `word`: a headword's spelling in small letters
    /// ("go" for "went", "Went", "going"), or the word itself when it has
    /// none.  A word spelled with a capital letter inside it or throughout a
    /// text (a name, as the list keeps it) only loses a possessive ending.
    /// Worked out once per distinct word.  Safe to call from two threads
    /// at once (the word list groups on its worker while the window may
    /// answer a lookup): the cache and Hunspell are used one call at a time.
    QString lemma(const QString& word);

    /// lemma() without the cache.
    QString computeLemma(const QString& word) const;

    /// Room for the forms of `words` distinct words, so a long text's list
    /// fills the cache without growing it again and again.
    void reserve(qsizetype words);

    /// How many distinct words have been worked out.
    qsizetype cachedWords() const { return cache_.size(); }

private:
    QString lemmaOfSmall(const QString& word) const;
    const HeadwordIndex::Headword* regularBase(std::string_view w, std::string_view key, const QString& word,
                                               const HeadwordIndex::Headword* own) const;

    const HeadwordIndex& index_;
    const HunspellStems* stems_;
    QHash<QString, QString> cache_;
    std::mutex lock_;
};

}  // namespace quill
