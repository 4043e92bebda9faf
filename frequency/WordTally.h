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
#include "platform/HugePages.h"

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
        // word's index in its low 56 bits; a count with letter case keeps
        // the word's seenCase bits in the top eight, beside its count rather
        // than in a table of their own.  32 bytes, so a slot never straddles
        // a cache line.
        quint64 a;
        quint64 b;
        qint64 count;
        quint64 id;
    };
    static_assert(sizeof(Slot) == 32);
    static constexpr quint64 kLongKey = quint64(1) << 63;
    static constexpr quint64 kFold8 = 0x2020202020202020ull;
    static constexpr int kSeenShift = 56;
    static constexpr quint64 kIdMask = (quint64(1) << kSeenShift) - 1;
    static std::size_t idOf(const Slot& slot) { return std::size_t(slot.id & kIdMask); }
    static quint8 seenOf(const Slot& slot) { return quint8(slot.id >> kSeenShift); }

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
    // Counts `count` occurrences of the word of key (a, b), from its slot
    // by hash `s`, met with the seenCase bits `seen` (a new word starts
    // with them and this spelling).
    Q_ALWAYS_INLINE void addCasedAt(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length,
                                    qint64 count, quint8 seen) {
        const quint64 tag = quint64(seen) << kSeenShift;
        if (b & kLongKey) {
            addCasedLongAt(s, a, b, word, length, count, tag);
            return;
        }
        for (;;) {
            Slot& slot = slots_[s];
            if (slot.a == a && slot.b == b) {
                slot.count += count;
                noteCase(slot, word, length, tag);
                return;
            }
            if (slot.a == 0)
                break;
            s = (s + 1) & mask();
        }
        insert(s, a, b, word, length, count, tag);
    }
    void addCasedLongAt(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count,
                        quint64 tag);
    // Notes the seenCase bits `tag` (in place in an id) of the word of
    // `slot`, met as `word`.
    Q_ALWAYS_INLINE void noteCase(Slot& slot, const char* word, qsizetype length, quint64 tag) {
        constexpr quint64 kInside = quint64(seenCase::kCapitalInside) << kSeenShift;
        // The first capital inside a sentence gives the spelling: one
        // branch, rarely taken, whatever the word's letter case.
        if (tag & ~slot.id & kInside) [[unlikely]]
            respell(idOf(slot), word, length);
        slot.id |= tag;
    }
    void respell(std::size_t id, const char* word, qsizetype length);
    void addLong(const char* word, qsizetype length, qint64 count);
    void addLongAt(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count);
    void insert(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count, quint64 tag = 0);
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
    Slot* slots_ = nullptr;  // 2^bits_ slots, zero-filled when made
    // Both grow to megabytes on a text of many distinct words: in huge pages
    // from 2 MiB on (HugePages.h).
    std::vector<quint64, HugePageAllocator<quint64>>
        starts_;  // word i's spelling is arena_[starts_[i], starts_[i + 1])
    std::basic_string<char, std::char_traits<char>, HugePageAllocator<char>> arena_;
    bool cased_ = false;  // counted with addCased
};

}  // namespace quill
