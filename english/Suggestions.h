#pragma once
// Headwords close to a word that the dictionary lacks ("recieve" ->
// receive, relieve): edit distance at most 2, where swapping two neighbouring
// letters counts as one edit.  The headwords are kept in buckets by length,
// so a word of n letters is compared only with headwords of n-2 to n+2
// letters; a headword with more than two letters the word lacks (or the
// other way round) is passed over at once, since each such letter costs an
// edit; the rest are compared row by row of the distance table, which stops
// as soon as every cell of a row exceeds the limit.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "english/HeadwordIndex.h"

namespace quill {

class Suggestions {
public:
    Suggestions() = default;
    /// The single-word headwords of `index` (two letters or more).
    explicit Suggestions(const HeadwordIndex& index);

    /// Up to `limit` headwords (their spellings) within edit distance 2 of
    /// `word` (in small letters), nearest first, then those that begin with
    /// the word's letter, then in alphabetical order.  The word itself is
    /// never among them.
    QStringList near(const QString& word, int limit = 5) const;

    /// Optimal string alignment distance of a and b, or limit + 1 once it
    /// exceeds `limit`.
    static int distance(QStringView a, QStringView b, int limit);

private:
    struct Word {
        QString key;            // comparison form
        QString spelling;       // as the dictionary writes it
        std::uint32_t letters;  // bit i: the key holds letter 'a' + i
    };
    std::vector<std::vector<Word>> byLength_;  // index: key length
};

}  // namespace quill
