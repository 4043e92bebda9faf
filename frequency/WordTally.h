#pragma once
// The distinct words of one text while they are counted: an open-addressing
// table keyed on case-folded bytes, in which each word keeps the spelling of
// its first occurrence and an exact 64-bit count.  Word bytes are letters
// A-Z, a-z and the apostrophe (the counter never hands in anything else).
//
// Words are numbered in order of first occurrence: index 0 is the first word
// added.  Two tallies of consecutive pieces of one text merge into the tally
// of the whole text (merge), so pieces can be counted on several threads.
//
// Memory: 46 to 92 bytes per distinct word plus its spelling (32-byte slots,
// the table kept at most 70% full), nothing per occurrence.

#include <QByteArrayView>
#include <QtGlobal>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "english/EnglishWords.h"

namespace quill {

class WordTally {
public:
    WordTally();
    ~WordTally();
    WordTally(WordTally&& other) noexcept;
    WordTally& operator=(WordTally&& other) noexcept;
    WordTally(const WordTally&) = delete;
    WordTally& operator=(const WordTally&) = delete;

    /// Counts `count` occurrences of the word of `length` (> 0) bytes at
    /// `word`.  Up to 16 bytes from `word` are read even when the word is
    /// shorter, so at least 16 bytes must be readable there (a short word at
    /// the end of a buffer needs padding).  A new word keeps this spelling.
    Q_ALWAYS_INLINE void add(const char* word, qsizetype length, qint64 count = 1) {
        if (length <= 8)
            addInSlot(chunk(word, length), 0, word, length, count);
        else if (length <= 16)
            addInSlot(chunk(word, 8), chunk(word + 8, length - 8), word, length, count);
        else
            addLong(word, length, count);
    }

    /// Counts one occurrence of each of `n` words, in order, as add() would:
    /// the slots of the whole batch are fetched from memory at once, so a
    /// text with many distinct words waits for memory once per batch rather
    /// than once per word.  The same padding rule as for add().
    void addBatch(const char* const* words, const qsizetype* lengths, std::size_t n);

    /// Counts one occurrence of each of `n` words, as addBatch does, and
    /// notes the letter case each was met in (English rules): a word first
    /// met with a capital inside a sentence takes that spelling.  A tally
    /// counts either with addBatch or with addCased, never both.
    void addCased(const char* const* words, const qsizetype* lengths, const LetterCase* cases, std::size_t n);
    /// After the last addCased (and merge): every word that does not keep a
    /// capital spelling (seenCase::keepsCapital) is spelled in lower case.
    void settleCase();

    /// Makes room for `words` distinct words in one step, so a count that
    /// will meet about that many never grows the table.
    void reserve(std::size_t words);

    /// Adds every word of `later`, which counted the text right after this
    /// tally's text: counts are summed, a word already here keeps its
    /// spelling, and new words follow in `later`'s order.
    void merge(const WordTally& later);

    /// Number of distinct words.
    std::size_t size() const { return starts_.size() - 1; }
    /// The spelling of word `i` at its first occurrence.
    QByteArrayView spelling(std::size_t i) const {
        return QByteArrayView(arena_.data() + starts_[i], qsizetype(starts_[i + 1] - starts_[i]));
    }
    /// The count of word `i`.
    qint64 count(std::size_t i) const { return slots_[slotOfWord_(i)].count; }
    /// The counts of all words, by index (one walk over the table; use it
    /// rather than count() for every word).
    std::vector<qint64> counts() const;
    /// The same into `out`, which has room for size() counts.
    void countsInto(qint64* out) const;

private:
    struct Slot {
        // A word of up to sixteen bytes is its own key: its folded bytes,
        // eight in `a` and the rest in `b`, padded with 0 (word bytes are
        // never 0 and below 0x80, so no key of a word is 0 and the top bit
        // of `b` is clear).  A longer word has its first eight bytes in `a`
        // and its hash with the top bit set in `b`, and is compared with its
        // spelling as well.  `a` == 0 marks an empty slot.  `id` is the
        // word's index.  32 bytes, so a slot never straddles a cache line.
        quint64 a;
        quint64 b;
        qint64 count;
        quint64 id;
    };
    static_assert(sizeof(Slot) == 32);
    static constexpr quint64 kLongKey = quint64(1) << 63;
    static constexpr quint64 kFold8 = 0x2020202020202020ull;

    // Up to eight bytes, folded, in the low bytes of a number (the rest 0);
    // 0 for none.  Masks from a table rather than a branch: word lengths
    // vary too much to predict.
    static constexpr quint64 kLow[9] = {
        0,    0xFFull, 0xFFFFull, 0xFFFFFFull, 0xFFFFFFFFull, 0xFFFFFFFFFFull, 0xFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFull,
        ~0ull};
    static quint64 chunk(const char* s, qsizetype n) {
        quint64 x;
        std::memcpy(&x, s, 8);
        const qsizetype k = n < 8 ? n : 8;
        // Every word byte is a letter or the apostrophe (0x27 already has
        // bit 0x20), so OR-ing 0x20 folds A-Z onto a-z and changes nothing
        // else.
        return (x & kLow[k]) | (kFold8 & kLow[k]);
    }
    static quint64 hashOf(const char* s, qsizetype n);
    static bool sameFolded(const char* a, const char* b, qsizetype n);

    std::size_t mask() const { return mask_; }
    static quint64 hashOfKey(quint64 a, quint64 b) {
        const quint64 h = a ^ (b * 0xFF51AFD7ED558CCDull);
        return (h ^ (h >> 29)) * 0x9E3779B97F4A7C15ull;
    }
    std::size_t slotOf(quint64 a, quint64 b) const { return std::size_t(hashOfKey(a, b) >> (64 - bits_)); }

    Q_ALWAYS_INLINE void addInSlot(quint64 a, quint64 b, const char* word, qsizetype length, qint64 count) {
        addAt(slotOf(a, b), a, b, word, length, count);
    }
    Q_ALWAYS_INLINE void addAt(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count) {
        for (;;) {
            Slot& slot = slots_[s];
            if (slot.a == a && slot.b == b) {
                slot.count += count;
                return;
            }
            if (slot.a == 0)
                break;
            s = (s + 1) & mask();
        }
        insert(s, a, b, word, length, count);
    }
    // The index of the word of `length` bytes at `word` after counting
    // `count` occurrences of it (a new word is added).
    std::size_t addFind(const char* word, qsizetype length, qint64 count);
    // The same from the word's key and its slot by hash `s`.
    Q_ALWAYS_INLINE std::size_t addFindAt(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length,
                                          qint64 count) {
        if (b & kLongKey)
            return addFindLongAt(s, a, b, word, length, count);
        for (;;) {
            Slot& slot = slots_[s];
            if (slot.a == a && slot.b == b) {
                slot.count += count;
                return std::size_t(slot.id);
            }
            if (slot.a == 0)
                break;
            s = (s + 1) & mask();
        }
        const std::size_t id = size();
        insert(s, a, b, word, length, count);
        return id;
    }
    std::size_t addFindLongAt(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count);
    // Notes the seenCase bits `seen` of word `id`, met as `word`.
    Q_ALWAYS_INLINE void noteCase(std::size_t id, const char* word, qsizetype length, quint8 seen) {
        if (id == seen_.size())
            seen_.push_back(0);
        quint8& known = seen_[id];
        // The first capital inside a sentence gives the spelling.
        if ((seen & seenCase::kCapitalInside) && !(known & seenCase::kCapitalInside)) [[unlikely]]
            respell(id, word, length);
        known |= seen;
    }
    void respell(std::size_t id, const char* word, qsizetype length);
    void addLong(const char* word, qsizetype length, qint64 count);
    void addLongAt(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count);
    void insert(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count);
    void keyOf(QByteArrayView spelling, quint64* a, quint64* b) const;
    /// The key of a word as a batch makes it: its letters folded to lower
    /// case on the way (the word's bytes may be read up to 16 past its start).
    static void foldedKeyOf(const char* w, qsizetype len, quint64& a, quint64& b);
    void grow();
    void rehash(int bits);
    std::size_t slotOfWord_(std::size_t i) const;
    static Slot* allocateSlots(std::size_t n);
    static void freeSlots(Slot* table, std::size_t n);

    int bits_ = 0;
    std::size_t mask_ = 0;
    Slot* slots_ = nullptr;        // 2^bits_ slots, zero-filled when made
    std::vector<quint64> starts_;  // word i's spelling is arena_[starts_[i], starts_[i + 1])
    std::string arena_;
    std::vector<quint8> seen_;  // by word: the seenCase bits (addCased only)
};

}  // namespace quill
