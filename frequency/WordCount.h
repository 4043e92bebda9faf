#pragma once
// The code module `wordCount`: TotalWords and the KnownIndex of the running
// program, and the routines on the known words.  A count runs through
// CountEngine.h, which leaves the known words out and sets TotalWords.  The
// work itself lives in the units beside it:
//   counting      CountEngine.h over TextCount.h (streamed, blocks and
//                 threads) over WordTally.h
//   list items    ListItem.h ("word, filler, Tab, count" and reading it back)
//   known words   KnownWords.h (the file "known") over KnownIndex.h
// See README.md in this folder for the whole data flow.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "frequency/KnownIndex.h"
#include "frequency/ListItem.h"
#include "frequency/TextCount.h"
#include "platform/FileSystem.h"
#include "platform/Outcome.h"

namespace quill {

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

    /// Path of the known-words file (knownWordsPath of KnownWords.h).
    QString knownPath() const;

    /// Counts and ranks the words of `bytes` and leaves out the known ones.
    /// Sets TotalWords.  A word that the bytes end in is counted too; a word
    /// that begins with an apostrophe has no letter and is not listed.
    /// With `english` the words, letter case and known test follow the
    /// rules of English (CountOptions::english).
    CountResult countBytes(QByteArrayView bytes, bool english = false);

    /// The list items, totals and distinct words of a ranking.
    static CountResult resultOf(const WordRanking& ranking);

    /// Loads the known-words file into Known (loadKnownWords of KnownWords.h).
    Outcome LoadKnownWords();
    /// Loads the bytes of a known-words file into Known without touching
    /// the disk.
    void loadKnownBytes(QByteArrayView bytes);
    /// Marks the words of the checked items as known (markKnownWords).
    Outcome MarkKnown(const QStringList& words);
    /// Adds the words not known yet, each once, checked against the file
    /// under its lock (addKnownWordsOnce); `*added` gets how many.
    Outcome AddKnownOnce(const QStringList& words, int* added);
    /// Deletes the known-words file and empties Known (resetKnownWords).
    Outcome ResetKnown();

private:
    const FileSystem& fs_;
};

}  // namespace quill
