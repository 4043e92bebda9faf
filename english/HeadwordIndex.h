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
// fixed byte strings, so the whole table is read in one pass.  The index
// itself is a handful of flat arrays (one byte buffer of keys and
// spellings, the headwords, an open-addressing table of their positions,
// the mentions as pairs of positions): built with a few allocations, freed
// with as few, and asked with a word's bytes without a string made.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <string_view>
#include <vector>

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
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    /// A headword, or a form with no article of its own ("does"): its key
    /// and spelling are byte ranges of the index (key(), spelling()).
    struct Headword {
        std::uint32_t keyAt = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t spellingAt = 0;  // the key as the dictionary writes it (small letters)
        std::uint32_t spellingLength = 0;
        std::uint32_t formBase = kNone;  // the base its article's head names (a position)
        std::uint8_t pos = 0;            // PartOfSpeech bits of all its entries
        bool form = false;               // an article's head names a base (even one not taken)
        bool listed = false;             // a headword (not only a form's base reference)
    };

    HeadwordIndex() = default;
    /// Reads every entry of `table`.
    explicit HeadwordIndex(const VocCore& table);

    /// The headword under comparison form `key` (NormalizeKey, LowerLatin),
    /// or nullptr.
    const Headword* find(std::string_view key) const {
        const Headword* h = entry(key);
        return h && h->listed ? h : nullptr;
    }
    const Headword* find(QStringView key) const;
    /// The headword or form under `key` (find() and formBaseOf() in one
    /// lookup), or nullptr.
    const Headword* entry(std::string_view key) const {
        const std::uint32_t at = position(slots_, key);
        return at == kNone ? nullptr : &words_[at];
    }
    /// The headword that the article of form `key` names in its head, or
    /// nullptr.  Asked of every ending of a long word, so the forms have a
    /// small table of their own.
    const Headword* formBaseOf(std::string_view key) const {
        const std::uint32_t at = position(formSlots_, key);
        return at == kNone ? nullptr : &words_[words_[at].formBase];
    }
    /// The headword that the head of `form`'s article names, or nullptr.
    const Headword* formBaseOf(const Headword& form) const {
        return form.formBase == kNone ? nullptr : &words_[form.formBase];
    }
    /// formBaseOf() as a comparison-form key; empty when none.
    QString formBase(QStringView key) const;

    /// The bytes of a headword's key and spelling (ASCII).
    std::string_view key(const Headword& h) const { return {bytes_.data() + h.keyAt, h.keyLength}; }
    std::string_view spellingBytes(const Headword& h) const { return {bytes_.data() + h.spellingAt, h.spellingLength}; }
    QString spelling(const Headword& h) const {
        return QString::fromLatin1(bytes_.data() + h.spellingAt, qsizetype(h.spellingLength));
    }
    /// Whether an article of `word` names `base` with a form label anywhere.
    bool mentions(const Headword& word, const Headword& base) const;

    /// wordLengthBound() of the table read.
    qsizetype wordBound() const { return wordBound_; }

    qsizetype headwordCount() const { return headwordCount_; }
    qsizetype formCount() const { return formCount_; }
    /// Every headword, and the forms without an article (`listed` false).
    const std::vector<Headword>& entries() const { return words_; }
    /// Every headword's comparison form.
    QStringList keys() const;
    /// Bytes held, for the benchmark.
    std::size_t approximateBytes() const;

private:
    // Open-addressing tables of positions in words_: a power of two of
    // slots, each the key's hash in its high half (compared before a key's
    // bytes are) and the position + 1 in its low half, 0 for an empty slot.
    using Slots = std::vector<std::uint64_t>;
    std::uint32_t position(const Slots& table, std::string_view key) const;
    std::uint32_t position(const Slots& table, std::string_view key, std::uint64_t hash) const;
    static void place(Slots& table, std::uint64_t hash, std::uint32_t position);
    std::uint32_t insert(std::string_view key, std::string_view spelling, std::uint64_t hash);
    std::uint32_t append(std::string_view key, std::string_view spelling, bool listed);

    std::vector<char> bytes_;              // keys and spellings
    std::vector<Headword> words_;          // in table order
    Slots slots_;                          // every entry
    Slots formSlots_;                      // the entries with a formBase
    std::vector<std::uint64_t> mentions_;  // word position << 32 | base position, sorted
    qsizetype headwordCount_ = 0;
    qsizetype formCount_ = 0;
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
