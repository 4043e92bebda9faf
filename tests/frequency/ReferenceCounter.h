#pragma once
// The reference counter of the tests: the counting done step by step, word
// by word, with the two small classes the program's fast counter
// (TextCount.h, WordTally.h) must agree with.  `wordCounter` is one word with
// its counter, `wordCountCollection` a keyed collection of them with a
// get-or-add lookup.  Keys ignore letter case ("The", "the" and "THE" are
// one key, folded with foldCase of TextCompare.h); items keep their insertion
// order, and enumeration yields them in that order.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstddef>
#include <iterator>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "frequency/KnownIndex.h"
#include "frequency/WordCount.h"

namespace quill {

/// One word and how often it has occurred.  The counter is 64-bit, so a word
/// that occurs millions of times is counted exactly.
class wordCounter {
public:
    QString word;  // the spelling at the first occurrence
    qint64 counter = 0;
};

class wordCountCollection {
    struct Entry {
        std::unique_ptr<wordCounter> item;
        QString key;  // folded; empty for an item added without a key
    };

public:
    wordCountCollection() = default;
    wordCountCollection(const wordCountCollection&) = delete;
    wordCountCollection& operator=(const wordCountCollection&) = delete;

    /// Appends a new counter under `sKey` (no key when `sKey` is empty) and
    /// returns it.  A key already held is an error that goes to the caller:
    /// throws std::invalid_argument and changes nothing.
    wordCounter* Add(const QString& word, qint64 counter, const QString& sKey);

    /// The counter held under `key`.  When there is none, adds one with word
    /// `key` and counter 1 under `key` and returns nullptr: the caller that
    /// needs the new object asks again.  Never fails for a missing key.
    wordCounter* Item(const QString& key);

    /// The counter at the 1-based `position` in insertion order.  A position
    /// outside 1..Count() fails as a missing key does: the position's decimal
    /// text is added as word and key, and nullptr is returned.  (Should that
    /// text already be a key, the add fails as Add does.)
    wordCounter* Item(int position);

    qint32 Count() const { return qint32(entries_.size()); }

    /// Removes the item with that key or 1-based position; a missing one
    /// throws std::out_of_range.
    void Remove(const QString& key);
    void Remove(int position);

    /// Enumeration in insertion order, yielding wordCounter&.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = wordCounter;
        using difference_type = std::ptrdiff_t;
        using pointer = wordCounter*;
        using reference = wordCounter&;

        const_iterator() = default;
        explicit const_iterator(std::vector<Entry>::const_iterator it) : it_(it) {}
        wordCounter& operator*() const { return *it_->item; }
        wordCounter* operator->() const { return it_->item.get(); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const const_iterator& other) const { return it_ == other.it_; }

    private:
        std::vector<Entry>::const_iterator it_;
    };

    const_iterator begin() const { return const_iterator(entries_.cbegin()); }
    const_iterator end() const { return const_iterator(entries_.cend()); }

private:
    static QString foldKey(const QString& key);
    void removeAt(std::size_t index);

    std::vector<Entry> entries_;
    QHash<QString, wordCounter*> byKey_;
};

/// The list of `text` counted with wordCountCollection and ranked with count
/// buckets: words are runs of A-Z, a-z and the apostrophe (the typographic
/// one spelled plainly first), ended by a space, CR or LF, a last word
/// without separator included; ties keep the order of first occurrence;
/// words without a letter and the words of `known` (letter case compared
/// exactly) are not listed, yet count in the totals.
CountResult referenceCount(const QByteArray& text, const KnownIndex& known = KnownIndex());

/// What the randomized comparisons make their texts of: words from
/// `vocabulary`, one in `noiseOneIn` with a byte run of `noise` put in at a
/// random place, each followed by one of `separators` (with `joinOneIn` > 0,
/// one in that many runs into the next word), and sometimes a last word
/// without a separator.
struct TextRecipe {
    std::span<const QByteArray> vocabulary;
    std::span<const QByteArray> noise;
    std::span<const QByteArray> separators;
    int maxWords = 400;
    unsigned noiseOneIn = 5;
    unsigned joinOneIn = 0;
};

/// A text of up to `recipe.maxWords` words drawn with `rng`.
QByteArray randomText(std::mt19937& rng, const TextRecipe& recipe);

}  // namespace quill
