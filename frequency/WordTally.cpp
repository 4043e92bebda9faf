#include "frequency/WordTally.h"

#include "platform/HugePages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace quill {
namespace {

constexpr int kFirstBits = 12;
// From a huge page on the table lives in its own huge-page mapping
// (HugePages.h): a table of megabytes probed at random is otherwise paid for
// in TLB misses and one page fault per 4 KiB.

}  // namespace

WordTally::Slot* WordTally::allocateSlots(std::size_t n) {
    const std::size_t bytes = n * sizeof(Slot);
    if (bytes < kHugePage) {
        // Aligned to a cache line, which a slot then never straddles.
        void* p = std::aligned_alloc(64, bytes);
        if (p == nullptr)
            throw std::bad_alloc();
        std::memset(p, 0, bytes);
        return static_cast<Slot*>(p);
    }
    // The mapping comes zero-filled.
    void* p = mapHuge(bytes);
    if (p == nullptr)
        throw std::bad_alloc();
    return static_cast<Slot*>(p);
}

void WordTally::freeSlots(Slot* table, std::size_t n) {
    if (table == nullptr)
        return;
    if (n * sizeof(Slot) < kHugePage)
        std::free(table);
    else
        unmapHuge(table, n * sizeof(Slot));
}

WordTally::WordTally() : bits_(kFirstBits), mask_((std::size_t(1) << kFirstBits) - 1), starts_{0} {
    slots_ = allocateSlots(std::size_t(1) << bits_);
}

WordTally::~WordTally() {
    freeSlots(slots_, std::size_t(1) << bits_);
}

WordTally::WordTally(WordTally&& other) noexcept
    : bits_(other.bits_),
      mask_(other.mask_),
      slots_(std::exchange(other.slots_, nullptr)),
      starts_(std::move(other.starts_)),
      arena_(std::move(other.arena_)),
      cased_(std::exchange(other.cased_, false)) {
    // The moved-from tally is left empty and usable.
    other.bits_ = 0;
    other.mask_ = 0;
    other.starts_.assign(1, 0);
    other.arena_.clear();
    other.rehash(kFirstBits);
}

WordTally& WordTally::operator=(WordTally&& other) noexcept {
    if (this != &other) {
        std::swap(bits_, other.bits_);
        std::swap(mask_, other.mask_);
        std::swap(slots_, other.slots_);
        std::swap(starts_, other.starts_);
        std::swap(arena_, other.arena_);
        std::swap(cased_, other.cased_);
    }
    return *this;
}

// Hash of a word longer than eight bytes: eight bytes at a time, the last
// eight overlapping the ones before, so nothing beyond it is read.
quint64 WordTally::hashOf(const char* s, qsizetype n) {
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    auto mix = [&h](const char* at) {
        quint64 x;
        std::memcpy(&x, at, 8);
        h = (h ^ (x | kFold8)) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    for (qsizetype i = 0; i + 8 < n; i += 8)
        mix(s + i);
    mix(s + n - 8);
    return h;
}

// Compares two words longer than eight bytes, letter case ignored.
bool WordTally::sameFolded(const char* a, const char* b, qsizetype n) {
    auto differ = [](const char* x, const char* y) {
        quint64 u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        return (u | kFold8) != (v | kFold8);
    };
    for (qsizetype i = 0; i + 8 < n; i += 8) {
        if (differ(a + i, b + i))
            return false;
    }
    return !differ(a + n - 8, b + n - 8);
}

void WordTally::addLong(const char* word, qsizetype length, qint64 count) {
    const quint64 a = chunk(word, 8);
    const quint64 b = hashOf(word, length) | kLongKey;
    addLongAt(slotOf(a, b), a, b, word, length, count);
}

void WordTally::addLongAt(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count) {
    for (;;) {
        Slot& slot = slots_[s];
        if (slot.a == 0)
            break;
        if (slot.a == a && slot.b == b) {
            const QByteArrayView known = spelling(idOf(slot));
            if (known.size() == length && sameFolded(known.data(), word, length)) {
                slot.count += count;
                return;
            }
        }
        s = (s + 1) & mask();
    }
    insert(s, a, b, word, length, count);
}

void WordTally::insert(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count,
                       quint64 tag) {
    slots_[s] = Slot{a, b, count, quint64(size()) | tag};
    arena_.append(word, std::size_t(length));
    starts_.push_back(arena_.size());
    if (size() * 10 > (std::size_t(7) << bits_))
        grow();
}

void WordTally::reserve(std::size_t words) {
    // The spellings too: about eight bytes a word.
    arena_.reserve(words * 8);
    starts_.reserve(words + 1);
    int bits = bits_;
    while (words * 10 > (std::size_t(7) << bits))
        ++bits;
    if (bits != bits_)
        rehash(bits);
}

void WordTally::grow() {
    rehash(bits_ + 1);
}

// Moves every word into a fresh table of 2^bits slots.
void WordTally::rehash(int bits) {
    Slot* old = slots_;
    const std::size_t oldSize = bits_ > 0 ? std::size_t(1) << bits_ : 0;
    slots_ = allocateSlots(std::size_t(1) << bits);
    bits_ = bits;
    mask_ = (std::size_t(1) << bits_) - 1;
    for (std::size_t i = 0; i < oldSize; ++i) {
        if (old[i].a == 0)
            continue;
        std::size_t s = slotOf(old[i].a, old[i].b);
        while (slots_[s].a != 0)
            s = (s + 1) & mask();
        slots_[s] = old[i];
    }
    freeSlots(old, oldSize);
}

namespace {

#if defined(__SSE2__)
// 16 bytes of 0xFF, then 16 of 0: the 16 bytes from kKeep + 16 - n keep
// the first n bytes of a word and clear the rest.
alignas(32) constexpr unsigned char kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,    0,    0,
                                                 0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
#endif

}  // namespace

// Inlined into each processor's clone of its caller.
__attribute__((always_inline)) inline void WordTally::foldedKeyOf(const char* w, qsizetype len, quint64& a,
                                                                  quint64& b) {
#if defined(__SSE2__)
    // Both halves at once: sixteen bytes, folded, the bytes past the word
    // cleared (the second half is 0 for a word of up to eight bytes).
    const qsizetype kept = len < 16 ? len : 16;
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    v = _mm_and_si128(_mm_or_si128(v, _mm_set1_epi8(0x20)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - kept)));
    a = quint64(_mm_cvtsi128_si64(v));
    b = len <= 16 ? quint64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v))) : hashOf(w, len) | kLongKey;
#else
    if (len <= 16) {
        a = chunk(w, len);
        b = chunk(w + 8, std::max<qsizetype>(len - 8, 0));
    } else {
        a = chunk(w, 8);
        b = hashOf(w, len) | kLongKey;
    }
#endif
}

// Built for the processors of the last decade as well as for any x86-64
// (the table index is a variable shift, cheaper with BMI2), chosen at load.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("default", "arch=x86-64-v3")))
#endif
void WordTally::addBatch(const char* const* words, const qsizetype* lengths, std::size_t n) {
    constexpr std::size_t kMax = 64;
    quint64 a[kMax], b[kMax], h[kMax];
    while (n > 0) {
        const std::size_t m = std::min(n, kMax);
        const int shift = 64 - bits_;
        Slot* const table = slots_;
        for (std::size_t i = 0; i < m; ++i) {
            const char* w = words[i];
            const qsizetype len = lengths[i];
            foldedKeyOf(w, len, a[i], b[i]);
            h[i] = hashOfKey(a[i], b[i]);
            __builtin_prefetch(&table[std::size_t(h[i] >> shift)], 1);
        }
        for (std::size_t i = 0; i < m; ++i) {
            // The table may have grown meanwhile: the slot comes from the
            // hash and the current size.
            const std::size_t s = std::size_t(h[i] >> (64 - bits_));
            if (!(b[i] & kLongKey))
                addAt(s, a[i], b[i], words[i], lengths[i], 1);
            else
                addLongAt(s, a[i], b[i], words[i], lengths[i], 1);
        }
        words += m;
        lengths += m;
        n -= m;
    }
}

void WordTally::addCasedLongAt(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count,
                               quint64 tag) {
    for (;; s = (s + 1) & mask()) {
        Slot& slot = slots_[s];
        if (slot.a == 0)
            break;
        if (slot.a != a || slot.b != b)
            continue;
        const QByteArrayView known = spelling(idOf(slot));
        if (known.size() != length || !sameFolded(known.data(), word, length))
            continue;
        slot.count += count;
        noteCase(slot, word, length, tag);
        return;
    }
    insert(s, a, b, word, length, count, tag);
}

void WordTally::respell(std::size_t id, const char* word, qsizetype length) {
    // Same letters, so the same length.
    std::memcpy(arena_.data() + starts_[id], word, std::size_t(length));
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("default", "arch=x86-64-v3")))
#endif
void WordTally::addCased(const char* const* words, const qsizetype* lengths, const LetterCase* cases, std::size_t n) {
    cased_ = true;
    constexpr std::size_t kMax = 64;
    quint64 a[kMax], b[kMax], h[kMax];
    while (n > 0) {
        const std::size_t m = std::min(n, kMax);
        // The keys as addBatch makes them, and the slots of the batch
        // fetched at once.
        const int shift = 64 - bits_;
        for (std::size_t i = 0; i < m; ++i) {
            const char* w = words[i];
            const qsizetype len = lengths[i];
            foldedKeyOf(w, len, a[i], b[i]);
            h[i] = hashOfKey(a[i], b[i]);
            __builtin_prefetch(&slots_[std::size_t(h[i] >> shift)], 1);
        }
        for (std::size_t i = 0; i < m; ++i) {
            addCasedAt(std::size_t(h[i] >> (64 - bits_)), a[i], b[i], words[i], lengths[i], 1,
                       seenCase::bitOf(cases[i]));
        }
        words += m;
        lengths += m;
        cases += m;
        n -= m;
    }
}

void WordTally::settleCase() {
    if (!cased_)
        return;
    for (std::size_t s = 0; s <= mask_; ++s) {
        const Slot& slot = slots_[s];
        if (slot.a != 0 && !seenCase::keepsCapital(seenOf(slot))) {
            const std::size_t i = idOf(slot);
            lowerLatin(arena_.data() + starts_[i], qsizetype(starts_[i + 1] - starts_[i]));
        }
    }
}

void WordTally::keyOf(QByteArrayView w, quint64* a, quint64* b) const {
    if (w.size() > 16) {
        *a = chunk(w.data(), 8);
        *b = hashOf(w.data(), w.size()) | kLongKey;
        return;
    }
    char padded[24] = {};
    std::memcpy(padded, w.data(), std::size_t(w.size()));
    *a = chunk(padded, std::min<qsizetype>(w.size(), 8));
    *b = w.size() > 8 ? chunk(padded + 8, w.size() - 8) : 0;
}

std::size_t WordTally::slotOfWord_(std::size_t i) const {
    quint64 a, b;
    keyOf(spelling(i), &a, &b);
    std::size_t s = slotOf(a, b);
    while (!(slots_[s].a == a && slots_[s].b == b && idOf(slots_[s]) == i))
        s = (s + 1) & mask();
    return s;
}

std::vector<qint64> WordTally::counts() const {
    std::vector<qint64> out(size());
    countsInto(out.data());
    return out;
}

void WordTally::countsInto(qint64* out) const {
    for (std::size_t s = 0; s <= mask_; ++s) {
        if (slots_[s].a != 0)
            out[idOf(slots_[s])] = slots_[s].count;
    }
}

void WordTally::merge(const WordTally& later) {
    const std::vector<qint64> laterCounts = later.counts();
    if (later.cased_) {
        // Counted with letter case: the cases seen there join these.
        cased_ = true;
        std::vector<quint8> seen(later.size());
        for (std::size_t s = 0; s <= later.mask_; ++s) {
            if (later.slots_[s].a != 0)
                seen[idOf(later.slots_[s])] = seenOf(later.slots_[s]);
        }
        for (std::size_t i = 0; i < later.size(); ++i) {
            const QByteArrayView w = later.spelling(i);
            quint64 a, b;
            keyOf(w, &a, &b);
            addCasedAt(slotOf(a, b), a, b, w.data(), w.size(), laterCounts[i], seen[i]);
        }
        return;
    }
    for (std::size_t i = 0; i < later.size(); ++i) {
        const QByteArrayView w = later.spelling(i);
        if (w.size() > 16) {
            addLong(w.data(), w.size(), laterCounts[i]);
        } else {
            quint64 a, b;
            keyOf(w, &a, &b);
            addInSlot(a, b, w.data(), w.size(), laterCounts[i]);
        }
    }
}

}  // namespace quill
