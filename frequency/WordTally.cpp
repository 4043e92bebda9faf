#include "frequency/WordTally.h"

namespace quill {

WordTally::WordTally() : slots_(std::size_t(1) << bits_, Slot{0, 0, 0}), ids_(slots_.size(), 0), starts_{0} {}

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
            const QByteArrayView known = spelling(ids_[s]);
            if (known.size() == length && sameFolded(known.data(), word, length)) {
                slot.count += count;
                return;
            }
        }
        s = (s + 1) & mask();
    }
    insert(s, a, b, word, length, count);
}

void WordTally::insert(std::size_t s, quint64 a, quint64 b, const char* word, qsizetype length, qint64 count) {
    slots_[s] = Slot{a, b, count};
    ids_[s] = quint32(size());
    arena_.append(word, std::size_t(length));
    starts_.push_back(arena_.size());
    if (size() * 10 > slots_.size() * 7)
        grow();
}

void WordTally::reserve(std::size_t words) {
    while (words * 10 > slots_.size() * 7)
        grow();
}

void WordTally::grow() {
    std::vector<Slot> old = std::move(slots_);
    std::vector<quint32> oldIds = std::move(ids_);
    ++bits_;
    mask_ = (std::size_t(1) << bits_) - 1;
    slots_.assign(std::size_t(1) << bits_, Slot{0, 0, 0});
    ids_.assign(slots_.size(), 0);
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (old[i].a == 0)
            continue;
        std::size_t s = slotOf(old[i].a, old[i].b);
        while (slots_[s].a != 0)
            s = (s + 1) & mask();
        slots_[s] = old[i];
        ids_[s] = oldIds[i];
    }
}

void WordTally::addBatch(const char* const* words, const qsizetype* lengths, std::size_t n) {
    constexpr std::size_t kMax = 64;
    quint64 a[kMax], b[kMax], h[kMax];
    while (n > 0) {
        const std::size_t m = std::min(n, kMax);
        for (std::size_t i = 0; i < m; ++i) {
            const char* w = words[i];
            const qsizetype len = lengths[i];
            if (len <= 16) {
                // Both halves without a branch on the length (the second is
                // 0 for a word of up to eight bytes).
                a[i] = chunk(w, len);
                b[i] = chunk(w + 8, std::max<qsizetype>(len - 8, 0));
            } else {
                a[i] = chunk(w, 8);
                b[i] = hashOf(w, len) | kLongKey;
            }
            h[i] = hashOfKey(a[i], b[i]);
            __builtin_prefetch(&slots_[std::size_t(h[i] >> (64 - bits_))], 1);
        }
        for (std::size_t i = 0; i < m; ++i) {
            // The table may have grown meanwhile: the slot comes from the
            // hash and the current size.
            const std::size_t s = std::size_t(h[i] >> (64 - bits_));
            if (lengths[i] <= 16)
                addAt(s, a[i], b[i], words[i], lengths[i], 1);
            else
                addLongAt(s, a[i], b[i], words[i], lengths[i], 1);
        }
        words += m;
        lengths += m;
        n -= m;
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
    while (!(slots_[s].a == a && slots_[s].b == b && ids_[s] == i))
        s = (s + 1) & mask();
    return s;
}

std::vector<qint64> WordTally::counts() const {
    std::vector<qint64> out(size());
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        if (slots_[s].a != 0)
            out[ids_[s]] = slots_[s].count;
    }
    return out;
}

void WordTally::merge(const WordTally& later) {
    const std::vector<qint64> laterCounts = later.counts();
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
