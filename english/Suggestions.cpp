#include "english/Suggestions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

namespace quill {

namespace {

std::uint32_t letterMask(QStringView key) {
    std::uint32_t mask = 0;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            mask |= 1u << (u - u'a');
    }
    return mask;
}

}  // namespace

Suggestions::Suggestions(const HeadwordIndex& index) {
    // Each length's headwords in the order of their keys (ASCII: the order
    // of their bytes).
    std::vector<const HeadwordIndex::Headword*> words;
    words.reserve(std::size_t(index.headwordCount()));
    for (const HeadwordIndex::Headword& h : index.entries())
        if (h.listed && h.keyLength >= 2)
            words.push_back(&h);
    std::sort(words.begin(), words.end(), [&](const HeadwordIndex::Headword* a, const HeadwordIndex::Headword* b) {
        return index.key(*a) < index.key(*b);
    });
    for (const HeadwordIndex::Headword* h : words) {
        const std::size_t length = h->keyLength;
        if (byLength_.size() <= length)
            byLength_.resize(length + 1);
        const QString key = QString::fromLatin1(index.key(*h).data(), qsizetype(length));
        byLength_[length].push_back({key, index.spelling(*h), letterMask(key)});
    }
}

int Suggestions::distance(QStringView a, QStringView b, int limit) {
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    if (std::abs(int(n - m)) > limit)
        return limit + 1;
    // Three rows of the table (the one before the previous for swaps), on
    // the stack: no headword worth suggesting is longer.
    constexpr qsizetype kLongest = 63;
    if (n > kLongest || m > kLongest)
        return limit + 1;
    std::array<int, kLongest + 1> rows[3];
    int* before = rows[0].data();
    int* prev = rows[1].data();
    int* cur = rows[2].data();
    for (qsizetype j = 0; j <= m; ++j)
        prev[j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        cur[0] = int(i);
        int rowMin = cur[0];
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[j - 2] + 1);
            cur[j] = d;
            rowMin = std::min(rowMin, d);
        }
        if (rowMin > limit)
            return limit + 1;
        int* oldest = before;
        before = prev;
        prev = cur;
        cur = oldest;
    }
    return std::min(prev[m], limit + 1);
}

QStringList Suggestions::near(const QString& word, int limit) const {
    constexpr int kMaxDistance = 2;
    const QString key = englishKey(word);
    struct Hit {
        int distance;
        bool sameFirst;
        const Word* word;
    };
    std::vector<Hit> hits;
    if (key.isEmpty())
        return {};
    const std::size_t from = std::size_t(std::max<qsizetype>(2, key.size() - kMaxDistance));
    const std::size_t to = std::min(byLength_.size(), std::size_t(key.size() + kMaxDistance + 1));
    const std::uint32_t mask = letterMask(key);
    for (std::size_t len = from; len < to; ++len)
        for (const Word& w : byLength_[len]) {
            if (std::popcount(mask & ~w.letters) > kMaxDistance || std::popcount(w.letters & ~mask) > kMaxDistance)
                continue;
            const int d = distance(key, w.key, kMaxDistance);
            if (d <= kMaxDistance && d > 0)
                hits.push_back({d, w.key[0] == key[0], &w});
        }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        if (a.sameFirst != b.sameFirst)
            return a.sameFirst;
        return a.word->key < b.word->key;
    });
    QStringList out;
    for (const Hit& h : hits) {
        if (out.size() >= limit)
            break;
        if (!out.contains(h.word->spelling))
            out << h.word->spelling;
    }
    return out;
}

}  // namespace quill
