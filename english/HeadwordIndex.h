#pragma once
// What the English-Russian dictionary says about English words, read once
// per dictionary load: each single-word headword with its parts of speech,
// and the forms whose articles name their base ("went … p. от go",
// "children … pl. от child", "was … гл. to be").
//
//   VocCore entries (code page 1251 bytes)
//     -> headword: a key of Latin letters (apostrophe and hyphen allowed,
//        no prefix or suffix such as "di-"), under its comparison form; the parts of speech of all its entries
//        (numbered homonyms and same-key lines together): "n", "v", "a" at an
//        article's start or after a part number ("1. n", "2. v")
//     -> form reference: the first "p. от", "p.p. от", "p. и p.p. от",
//        "pres.p. от", "pl. от", "comp. от", "sup. от" or "ч. … гл. to" in the
//        head of an article (before its first sense "1)"), whose base is a
//        headword itself
//     -> mentions: every base such a label names anywhere in the article
//        ("greater … 1) comp. от great"); a regular inflection of a word that
//        has an article of its own is trusted when the article names its base.
// The bytes are read in place: English is ASCII and the labels are a few
// fixed byte strings, so the whole table is read in one pass.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "dictionary/VocCore.h"

namespace quill {

/// Parts of speech as bits.
enum PartOfSpeech : std::uint8_t {
    PosNoun = 1,
    PosVerb = 2,
    PosAdjective = 4,
    PosAdverb = 8,
    PosOther = 16,  // pronoun, numeral, preposition, conjunction, interjection
};

class HeadwordIndex {
public:
    struct Headword {
        QString spelling;       // the key as the dictionary writes it (small letters)
        std::uint8_t pos = 0;   // PartOfSpeech bits of all its entries
        QStringList mentioned;  // bases its articles name with a form label anywhere
        bool form = false;      // an article's head names a base (even one not taken)
    };

    HeadwordIndex() = default;
    /// Reads every entry of `table`.
    explicit HeadwordIndex(const VocCore& table);

    /// The headword under comparison form `key` (NormalizeKey, LowerLatin),
    /// or nullptr.
    const Headword* find(const QString& key) const {
        auto it = words_.constFind(key);
        return it == words_.cend() ? nullptr : &*it;
    }
    /// The base that the article of form `key` names in its head, as a
    /// comparison-form key; empty when none.
    QString formBase(const QString& key) const { return forms_.value(key); }

    /// wordLengthBound() of the table read.
    qsizetype wordBound() const { return wordBound_; }

    qsizetype headwordCount() const { return words_.size(); }
    qsizetype formCount() const { return forms_.size(); }
    /// Every headword's comparison form, for the suggestions.
    QStringList keys() const { return words_.keys(); }
    /// Bytes held, roughly (strings and hash nodes), for the benchmark.
    std::size_t approximateBytes() const;

private:
    QHash<QString, Headword> words_;
    QHash<QString, QString> forms_;  // form key -> base key
    qsizetype wordBound_ = 0;
};

/// The longest comparison form that a word may have and still be a key of
/// `table`, a form of one or near one: the longest key (a character per
/// byte of code page 1251), and room for the endings of the suffix rules
/// and a suggestion's two edits.  A longer word has no article, no
/// dictionary form but itself and no suggestions, and is not looked up: a
/// text of one word of megabytes costs no more than its reading.
qsizetype wordLengthBound(const VocCore& table);

/// The comparison form of an English word: apostrophes and hyphens removed,
/// A..Z folded (what the lookup compares with keys).
QString englishKey(const QString& word);

}  // namespace quill
