#pragma once
// Known words in: a plain word list added to the known words through the
// same atomic write as a mark (wordCount::MarkKnown).
//
// Data flow:
//   list file bytes -> decodePlainText (UTF-8 or code page 1251)
//     -> parseWordList: pieces between spaces, commas, Tabs and line breaks,
//        or the first field of each line of a Tab-separated file
//     -> knownFileCanHold: the others are skipped and counted
//     -> importKnownWords: new words (not yet known, each once) to MarkKnown.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "frequency/WordCount.h"
#include "platform/Outcome.h"

namespace quill {

/// A word that the known-words file can hold and the known test can find: a
/// Latin letter first, then only Latin letters and apostrophes (the word
/// characters of the count).
bool knownFileCanHold(QStringView word);

/// The words of a word list.
struct WordList {
    /// The words the known file can hold, in file order (repeats kept).
    QStringList words;
    /// The pieces it cannot hold.
    int skipped = 0;
    /// The file was read as Tab-separated (first field of each line).
    bool tabSeparated = false;
};

/// Reads a word list.  A file is Tab-separated when at least two of its
/// non-empty lines hold a Tab and more than half of them do; each line's text
/// before its first Tab (spaces and commas around it dropped) is then one
/// piece.  Otherwise every run of characters between spaces, commas, Tabs
/// and line breaks is a piece.
WordList parseWordList(QByteArrayView bytes);

struct ImportOutcome {
    int added = 0;         // new known words
    int alreadyKnown = 0;  // words of the list that were known (or repeated in it)
    int skipped = 0;       // pieces the known file cannot hold
};

/// Adds the words of the list `bytes` that are not yet known to `counter`'s
/// known words with AddKnownOnce: the known file, read again under its
/// lock, is replaced as a whole, a word it holds by then is not written
/// twice, and when it cannot be read or written it stays as it was.  Fails
/// with the Russian message of KnownWords.h when the file was not written;
/// the known words in memory are then left as they were, so the same import
/// can be tried again.  `*outcome` is filled either way.
Outcome importKnownWords(wordCount& counter, QByteArrayView bytes, ImportOutcome* outcome);

/// The Russian message that reports an import.
QString importMessage(const ImportOutcome& outcome);

}  // namespace quill
