#pragma once
// The reference counter of the tests: the counting done step by step, word
// by word, that the program's fast counter (TextCount.h, WordTally.h) must
// agree with.  `ReferenceTally` holds the words with a get-or-add lookup;
// keys ignore letter case ("The", "the" and "THE" are one key, folded with
// foldCase of TextCompare.h); words keep their insertion order, and
// enumeration yields them in that order.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstddef>
#include <random>
#include <span>
#include <vector>

#include "frequency/KnownIndex.h"
#include "frequency/WordCount.h"

namespace quill::test {

/// One word and how often it has occurred.  The counter is 64-bit, so a word
/// that occurs millions of times is counted exactly.
struct ReferenceWord {
    QString word;  // the spelling at the first occurrence
    qint64 counter = 0;
};

/// The words of one text under case-folded keys, in insertion order.
class ReferenceTally {
public:
    ReferenceTally() = default;
    ReferenceTally(const ReferenceTally&) = delete;
    ReferenceTally& operator=(const ReferenceTally&) = delete;

    /// The word held under `key`.  When there is none, adds one with word
    /// `key` and counter 1 under `key` and returns nullptr: the caller that
    /// needs the new word asks again.
    ReferenceWord* Item(const QString& key);

    qint32 Count() const { return qint32(words_.size()); }

    /// Enumeration in insertion order.
    auto begin() const { return words_.cbegin(); }
    auto end() const { return words_.cend(); }

private:
    std::vector<ReferenceWord> words_;
    QHash<QString, std::size_t> byKey_;  // folded key -> place in words_
};

/// The list of `text` counted with ReferenceTally and ranked with count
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

}  // namespace quill::test
