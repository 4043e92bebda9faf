#pragma once
// The known words in memory, grouped by their first letter: for each letter
// 'a'..'z' the words stored under it, in the order they were loaded or
// marked.  The known test compares letter case exactly (containsAnyCase
// ignores it, for the rules of English).
//
// Held compactly, so a known file of millions of words costs about its own
// size: every word's bytes (code page 1251, as the file holds them) lie in
// one buffer behind a short length, a letter's rows are offsets into that
// buffer, and the known test is one probe of an open-addressing hash table
// of offsets (each distinct word once).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace quill {

class KnownIndex {
public:
    static constexpr int kLetters = 26;

    /// The letter of a word: its first character's code, with 32 added when
    /// below 97, so A..Z fall on a..z.  -1 when that is not 'a'..'z' (an
    /// empty word, or one that begins with an apostrophe or another byte).
    static int letterOf(QStringView word);
    /// The same for a word's bytes in code page 1251.
    static int letterOf(QByteArrayView word);

    /// Number of words stored under `letter` ('a'..'z'); 0 for other codes.
    int count(int letter) const;
    /// The word in `row` of `letter`; empty for an empty slot or outside.
    QString word(int letter, int row) const;
    /// The same word as its bytes (code page 1251); valid until the next change.
    QByteArrayView wordBytes(int letter, int row) const;
    /// Whether `row` of `letter` holds the first stored copy of its word (a
    /// word marked twice has two rows); false outside.
    bool isFirstCopy(int letter, int row) const;
    /// The highest row of the table.  Rows 0..rowBound() exist for every
    /// letter; the bound grows in steps of 100 and always keeps one row
    /// beyond the fullest letter.
    int rowBound() const { return rowBound_; }

    /// Empties every letter and sets the row bound.
    void clear(int rowBound);
    /// Raises the row bound by `rows` (a mark does so before it stores).
    void growRowBound(int rows) { rowBound_ += rows; }
    /// Makes room for about `words` words of `bytes` bytes in all, so that a
    /// load of a whole file never moves or rehashes the tables.
    void reserve(std::size_t words, std::size_t bytes);
    /// Stores `word` in the next row of its letter, growing the bound by 100
    /// when that row reaches it.  False (nothing stored) for a word without
    /// a letter and for one that code page 1251 cannot hold (the known file
    /// could not keep it).  Throws std::bad_alloc when memory runs out.
    bool add(const QString& word);
    /// The same for a word's bytes in code page 1251.
    bool add(QByteArrayView word);
    /// The known test: `word` equals, letter case included, a word stored
    /// under its letter.
    bool contains(const QString& word) const;
    /// The same for a word's bytes in code page 1251 (the counter's words).
    bool contains(QByteArrayView word) const;
    /// The known test without regard to the letter case of A-Z (the rules
    /// of English): one probe too, since the table is hashed on words with
    /// A-Z folded, which puts every spelling of a word on one probe path.
    bool containsAnyCase(QByteArrayView word) const;

private:
    // Offset of a word in bytes_: its length (7 bits a byte, low bits
    // first), then its bytes.
    using Offset = std::uint32_t;
    QByteArrayView at(Offset offset) const;
    std::size_t slotOf(QByteArrayView word, std::size_t hash) const;
    void rehash(std::size_t capacity);

    QByteArray bytes_;
    std::array<std::vector<Offset>, kLetters> rows_;
    // Slots hold offset + 1; 0 is an empty slot.  The capacity is a power of
    // two, at most three quarters filled.
    std::vector<Offset> table_;
    std::size_t distinct_ = 0;
    int rowBound_ = 100;
};

}  // namespace quill
