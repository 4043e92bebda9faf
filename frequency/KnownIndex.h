#pragma once
// The known words in memory, grouped by their first letter: for each letter
// 'a'..'z' the words stored under it, in the order they were loaded or
// marked.  The known test compares letter case exactly.

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

namespace quill {

class KnownIndex {
public:
    static constexpr int kLetters = 26;

    /// The letter of a word: its first character's code, with 32 added when
    /// below 97, so A..Z fall on a..z.  -1 when that is not 'a'..'z' (an
    /// empty word, or one that begins with an apostrophe or another byte).
    static int letterOf(QStringView word);

    /// Number of words stored under `letter` ('a'..'z'); 0 for other codes.
    int count(int letter) const;
    /// The word in `row` of `letter`; empty for an empty slot or outside.
    QString word(int letter, int row) const;
    /// The highest row of the table.  Rows 0..rowBound() exist for every
    /// letter; the bound grows in steps of 100 and always keeps one row
    /// beyond the fullest letter.
    int rowBound() const { return rowBound_; }

    /// Empties every letter and sets the row bound.
    void clear(int rowBound);
    /// Raises the row bound by `rows` (a mark does so before it stores).
    void growRowBound(int rows) { rowBound_ += rows; }
    /// Stores `word` in the next row of its letter, growing the bound by 100
    /// when that row reaches it.  False (nothing stored) for a word without
    /// a letter.
    bool add(const QString& word);
    /// The known test: `word` equals, letter case included, a word stored
    /// under its letter.
    bool contains(const QString& word) const;

private:
    struct Letter {
        QStringList rows;   // rows 0..count-1, in order
        QSet<QString> set;  // the same words, for the known test
    };
    std::array<Letter, kLetters> letters_;
    int rowBound_ = 100;
};

}  // namespace quill
