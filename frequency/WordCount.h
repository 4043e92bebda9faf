#pragma once
// Frequency analysis and known words: the code module `wordCount`, which owns
// TotalWords and the KnownIndex.
//
// Data flow of one analysis:
//   text file (bytes) -> countFile / CountWords: read in blocks, never
//        creating the file (TextCount.h)
//     -> TextCounter: words are runs of A-Z, a-z and the apostrophe, ended by
//        a space, CR or LF; any other byte is skipped without ending a word
//        (the typographic apostrophe is the apostrophe: TextCount.h).
//        Each word is counted under a case-folded key, keeping the spelling
//        of its first occurrence (the get-or-add of wordCountCollection,
//        done on bytes in a WordTally so a text costs no string per word).
//     -> ranking: count descending, ties in order of first occurrence
//     -> known test against the KnownIndex (exact letter case)
//     -> list items "word, filler, Tab, count" (listItemText), TotalWords.
// Known words: the file "known" in the program folder holds each word
// followed by one space.  LoadKnownWords reads it into the KnownIndex at
// start-up; MarkKnown appends to both; ResetKnown deletes the file and
// empties the index.  The word list window reads an item back with itemWord
// and itemCount and shows the share with sharePercent.

#include "FileSystem.h"
#include "KnownIndex.h"
#include "TextCount.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace quill {

/// The text of one list item: the word, 30 - width filler spaces (none when
/// the width exceeds 30), a Tab and the count in decimal.  The width is the
/// sum over the word's characters of (256 - code), integer-divided by 200.
QString listItemText(const QString& word, qint64 count);

/// The word of a list item: the text before its first space; for an item
/// with no space before its Tab (a word with no filler), the text before the
/// Tab; for a text with neither, the whole text.
QString itemWord(const QString& itemText);

/// The count of a list item: the decimal number after its last Tab (spaces
/// skipped, read up to the first non-digit); 0 when there is none.
qint64 itemCount(const QString& itemText);

/// count * 100 / total rounded to the nearest whole number, halves to the
/// even neighbour; 0 when total is not positive.
int sharePercent(qint64 count, qint64 total);

/// The outcome of one count: the list items in order, the number of words
/// and the number of distinct words (known ones included in both).
struct CountResult {
    QStringList items;
    qint64 total = 0;
    qint32 distinct = 0;
    /// For each list item, the 0-based place of its word among the distinct
    /// words in order of first occurrence.
    QList<qint32> firstSeen;
    /// The running words left out because they are known: the sum of the
    /// counts of the known distinct words.
    qint64 knownWords = 0;
};

class wordCount {
public:
    explicit wordCount(const FileSystem& fs) : fs_(fs) {}
    wordCount(const wordCount&) = delete;
    wordCount& operator=(const wordCount&) = delete;

    /// The number of words of the current analysis.
    qint64 TotalWords = 0;
    /// The known words by first letter.
    KnownIndex Known;

    /// Path of the known-words file: the user folder (the program folder
    /// unless it cannot hold the user's files, DataFolders.h) followed by "\known".
    QString knownPath() const;

    /// Counts and ranks the words of `bytes` and leaves out the known ones.
    /// Sets TotalWords.  A word that the bytes end in is counted too; a word
    /// that begins with an apostrophe has no letter and is not listed.
    CountResult countBytes(QByteArrayView bytes);

    /// Streams the text file at `windowsPath` through TextCounter (see
    /// TextCount.h: blocks, threads, progress, cancel) with the known words
    /// left out.  Sets TotalWords when the count is done (0 otherwise).
    CountStatus countFile(const QString& windowsPath, const CountOptions& options, WordRanking* out,
                          QString* error = nullptr);

    /// The list items, totals and distinct words of a ranking.
    static CountResult resultOf(const WordRanking& ranking);

    /// Reads the text file at `windowsPath` (never creating it) and counts
    /// it as countBytes would.  TotalWords is 0 until the count is done.  False
    /// with a Russian message in `*error` when the file cannot be read.
    bool CountWords(const QString& windowsPath, CountResult* out, QString* error = nullptr);

    /// Loads the known-words file into an emptied KnownIndex (row bound 100).
    /// A missing file is created empty.  Words are split at spaces; empty
    /// pieces and words that do not begin with a letter are skipped, and a
    /// last word without its space is loaded.  False with a Russian message
    /// when the file can be neither read nor created (the index stays empty).
    bool LoadKnownWords(QString* error = nullptr);

    /// Loads the bytes of a known-words file as LoadKnownWords does, without
    /// touching the disk.
    void loadKnownBytes(QByteArrayView bytes);

    /// Marks `words` (the words of the checked items, in list order) as
    /// known: each is stored in the KnownIndex and appended with its space to
    /// the file, which is replaced as a whole through a temporary file so the
    /// words already stored are never lost.  A file whose last word lacks its
    /// space gets one before the new words.  Words without a letter are
    /// skipped.  False with a Russian message when the file cannot be read or
    /// written; the file is then left as it was, while the index keeps the
    /// new words for this session.
    bool MarkKnown(const QStringList& words, QString* error = nullptr);

    /// Deletes the known-words file (a missing file counts as deleted) and
    /// empties the KnownIndex with row bound 1.  False with a Russian message
    /// when the file cannot be deleted; the index is then left unchanged.
    bool ResetKnown(QString* error = nullptr);

private:
    const FileSystem& fs_;
};

}  // namespace quill
