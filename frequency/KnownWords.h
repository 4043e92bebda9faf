#pragma once
// The known-words store: the file "known" in the user folder and the
// KnownIndex it is read into.
//
// The file holds each word followed by one space, in the order the words
// were marked; no header, no line breaks.  loadKnownWords reads it into an
// emptied index at start-up (a missing file is created empty);
// markKnownWords appends to both: under the file's lock (FileLock.h) it reads
// the current file and replaces it as a whole through a temporary file, so a
// second writer (the companion, another copy of the program) loses nothing;
// addKnownWordsOnce does the same for an import, leaving out the words the
// file holds by then;
// resetKnownWords deletes the file and empties the index.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "frequency/KnownIndex.h"
#include "platform/FileSystem.h"
#include "platform/Outcome.h"

namespace quill {

/// Path of the known-words file: the user folder (the program folder unless
/// it cannot hold the user's files, DataFolders.h) followed by "\known".
QString knownWordsPath(const FileSystem& fs);

/// Loads the bytes of a known-words file into `index`, emptied first with
/// row bound 100.  Words are split at spaces; empty pieces and words that do
/// not begin with a letter are skipped, and a last word without its space is
/// loaded.
void loadKnownBytes(KnownIndex& index, QByteArrayView bytes);

/// Loads the known-words file into an emptied `index` (row bound 100).  A
/// missing file is created empty.  A failure (the file can be neither read
/// nor created, or it does not fit in memory) leaves the index empty.
Outcome loadKnownWords(const FileSystem& fs, KnownIndex& index);

/// Marks `words` (the words of the checked items, in list order) as known:
/// each is stored in `index` and appended with its space to the file, which
/// is replaced as a whole so the words already stored are never lost.  A
/// file whose last word lacks its space gets one before the new words.
/// Words without a letter, and words code page 1251 cannot hold, are
/// skipped.  On failure (the file cannot be read or written, it is
/// read-only, or another writer holds its lock for longer than the file
/// system's lockWait) the file is left as it was, while the index keeps the
/// new words for this session.
Outcome markKnownWords(const FileSystem& fs, KnownIndex& index, const QStringList& words);

/// Adds those of `words` that are not known yet, each once, as an import
/// does.  Under the file's lock the current file is read, so a word that it
/// already holds (another writer may have put it there since this program
/// loaded it) is not written again, nor is one `index` holds.  Words without
/// a letter, and words code page 1251 cannot hold, are skipped.  `*added`
/// gets how many were written, in list order, and stored in `index`.  On
/// failure (as markKnownWords) the file and `index` stay as they were.
Outcome addKnownWordsOnce(const FileSystem& fs, KnownIndex& index, const QStringList& words, int* added);

/// Deletes the known-words file (a missing file counts as deleted) and
/// empties `index` with row bound 1.  When the file cannot be deleted the
/// index is left unchanged.
Outcome resetKnownWords(const FileSystem& fs, KnownIndex& index);

}  // namespace quill
