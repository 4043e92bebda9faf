#pragma once
// Counting the words of a text file, streamed: the file is read in
// fixed-size blocks, so memory follows the distinct words, never the file.
//
// Word rules: word characters are A-Z, a-z and the apostrophe; a space, CR
// or LF ends a word; every other byte is skipped without ending one (so
// "well-known" is "wellknown").  The typographic apostrophe (byte 0x92 of
// code page 1251 after an ASCII byte, or UTF-8 E2 80 99) is the apostrophe,
// so "don’t" is "don't".  A word the text ends in counts too.  Words
// are counted under case-folded keys and keep the spelling of their first
// occurrence.
//
// A large file is cut into as many pieces as there are counting threads; each
// piece starts right after a separator, so no word is cut, and the tallies of
// the pieces merge in text order (WordTally::merge): the result is the same
// as one pass from the first byte to the last.
//
// Use from a window: call countTextFile on a worker thread with a progress
// callback (it runs on that same thread; forward it to the GUI with a queued
// signal) and a cancel flag the GUI sets; the WordRanking it fills is the
// data of a model-based list (size(), word(i), count(i), itemText(i)), so a
// million rows need no million widget items.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "frequency/KnownIndex.h"
#include "frequency/WordTally.h"
#include "platform/FileSystem.h"
#include "platform/Outcome.h"
#include "platform/SystemCalls.h"

namespace quill {

/// How a count runs.  Defaults suit a count of a file of any size.
struct CountOptions {
    /// Bytes per read (1 to 2^30; tests use tiny blocks to cut words at
    /// every position).
    qsizetype blockSize = qsizetype(1) << 18;
    /// Counting threads: 0 chooses (two on a machine with two or more cores,
    /// for files of at least minParallelBytes; one otherwise).
    int threads = 0;
    /// Below this size a file is counted on one thread.
    qint64 minParallelBytes = qint64(32) << 20;
    /// Checked before every block; once true, the count stops and returns
    /// CountStatus::Cancelled.  May be set from any thread.
    const std::atomic<bool>* cancel = nullptr;
    /// Called on the calling thread after blocks are read, with the bytes
    /// read so far and the file's size; the last call has both equal (unless
    /// the count was cancelled or failed).  Never called concurrently.
    std::function<void(qint64 bytesRead, qint64 totalBytes)> progress;
    /// Words, letter case and the known test by the rules of English
    /// (english/EnglishWords.h; the switch «Разбор по правилам английского
    /// языка»): the list shows each word in its listed case, and known
    /// words match it whatever their letter case.  Off: the rules above.
    bool english = false;
};

/// How a count ended (as the count engine reports it).
enum class CountStatus { Done, Cancelled, Failed };

/// The outcome of one count: the ranked list straight from the tally.
/// Items are the words not left out as known, most frequent first, ties in
/// order of first occurrence.
class WordRanking {
public:
    /// Number of words in the text (known ones included).
    qint64 total() const { return total_; }
    /// Number of distinct words (known ones included).
    qint64 distinct() const { return qint64(tally_.size()); }

    /// The running words left out as known: the sum of the counts of the
    /// known distinct words.
    qint64 knownWords() const { return knownWords_; }
    /// The 0-based place of item `i`'s word among the distinct words in
    /// order of first occurrence.
    qint64 firstSeen(qsizetype i) const { return qint64(order_[std::size_t(i)].word); }

    /// Number of list items.
    qsizetype size() const { return qsizetype(order_.size()); }
    /// The word of item `i` (Latin-1 letters and apostrophes).
    QByteArrayView word(qsizetype i) const { return tally_.spelling(order_[std::size_t(i)].word); }
    /// The word first met at place `firstSeen` among the distinct words
    /// (firstSeen(i) of its item), listed or not: a re-ranking leaves it be.
    QByteArrayView wordFirstSeen(qint64 firstSeen) const { return tally_.spelling(std::size_t(firstSeen)); }
    qint64 count(qsizetype i) const { return order_[std::size_t(i)].count; }
    /// The list item text of item `i` (listItemText of WordCount.h).
    QString itemText(qsizetype i) const;
    /// Appends item `i`'s text as Latin-1 bytes; with `jsonEscaped` the Tab
    /// is written as \t, which is all a JSON string of it needs.
    void appendItemText(qsizetype i, QByteArray* out, bool jsonEscaped) const;
    /// The same written at `out`, which has room for word(i).size() + 53
    /// bytes; returns the end of what was written.
    char* writeItemText(qsizetype i, char* out, bool jsonEscaped) const;

    /// Ranks the counted words again, leaving out those `known` holds now
    /// (none when null): the list and knownWords() follow the known words
    /// after a mark, an import or a reset without counting the text again.
    void rank(const KnownIndex* known);

    /// Whether the text was counted by the rules of English.
    bool english() const { return english_; }

private:
    friend class TextCounter;
    struct Item {
        quint32 word;
        qint64 count;
    };
    WordTally tally_;
    std::vector<Item, HugePageAllocator<Item>> order_;  // megabytes for a text of many distinct words
    qint64 total_ = 0;
    qint64 knownWords_ = 0;
    bool english_ = false;
};

/// Bytes are classified 64 at a time with AVX2 where the processor has it,
/// with SSE2 otherwise; false makes later counts use SSE2 everywhere (so
/// tests reach both).
void allowWideClassifier(bool allowed);

/// The streamed count.  `known` may be null (nothing left out).  Each count
/// gives the ranking; a failure with a Russian message when the text cannot
/// be opened or read, or memory runs out; Outcome::cancellation() when the
/// cancel flag was set.
class TextCounter {
public:
    explicit TextCounter(CountOptions options = {}) : options_(std::move(options)) {}

    /// Counts the text file at `windowsPath`, opened through `fs`, up to the
    /// size it reports when opened.
    Result<WordRanking> countFile(const FileSystem& fs, const QString& windowsPath, const KnownIndex* known);
    /// The same on an open descriptor of a regular file (not closed here),
    /// read through `calls`; `name` names the file in messages.
    Result<WordRanking> countDescriptor(SystemCalls& calls, int fd, const QString& name, const KnownIndex* known);
    /// Counts bytes in memory, in blocks as a file would be.
    Result<WordRanking> countBytes(QByteArrayView bytes, const KnownIndex* known);

    /// Counts what the open descriptor `fd` (not closed here) holds from
    /// its current position, read through `calls`: a regular file up to the
    /// size it reports, as countDescriptor does; anything else (a pipe, a
    /// terminal) streamed block by block on one thread, so memory follows
    /// the distinct words whatever the length of the stream.
    Result<WordRanking> countInput(SystemCalls& calls, int fd, const QString& name, const KnownIndex* known);

private:
    struct Source;
    struct Piece;
    Result<WordRanking> run(Source& source, const KnownIndex* known);
    static WordRanking rank(std::vector<std::unique_ptr<Piece>>& pieces, const KnownIndex* known, bool english);

    CountOptions options_;
};

}  // namespace quill
