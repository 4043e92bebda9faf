#pragma once
// The English word rule and letter case, used when the switch «Разбор по
// правилам английского языка» is on.
//
//   text bytes -> EnglishWordReader (a block at a time, state kept between
//   blocks) -> words in text order, each with the letter case it was met in
//   -> EnglishWordSink (the counter's tally)
//
// A word is a run of the Latin letters A-Z and a-z.  An apostrophe (' or the
// typographic ’, UTF-8 E2 80 99, or byte 0x92 of code page 1251 after a
// letter) belongs to a word only between two letters ("don't", "o'clock";
// ’ is given as '), so quotes around a word are not part of it.  Every other
// byte ends a word: Tab, digits, hyphens, dashes, slashes, dots, a no-break
// space, "…", Cyrillic.  A hyphen that ends a line (spaces and a CR may
// follow it) joins the word before it to a word that starts the next line
// (after its indent) with a lower-case letter: "as-\nsigned" is "assigned".
//
// Sentence starts, for letter case: the start of the text; after ".", "!"
// or "?", possibly followed by closing quotes or brackets (" ' ) ] and any
// byte from 0x80, so ” and ’ too), once a space, Tab, CR, LF or no-break
// space follows (so "3.14", "e.g.the" and "file.txt" start nothing); after a
// blank line (a line of nothing but spaces, Tabs or a CR).  A word starts a
// sentence when one of these comes between it and the word before it.
//
// Letter case of the list: a word keeps a capital first letter ("Alice",
// "London", "NASA") when every occurrence has one and at least one of them
// is inside a sentence; the spelling kept is that of its first occurrence
// inside a sentence.  Otherwise the list shows the word in lower case,
// whatever its first occurrence was ("The the THE" lists "the").

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <cstddef>
#include <string>
#include <vector>

namespace quill {

/// How one occurrence of a word was written.  The value of each is the
/// seenCase bit it adds (below).
enum class LetterCase : quint8 {
    Lower = 1,           ///< a lower-case first letter
    CapitalAtStart = 0,  ///< a capital first letter at a sentence start
    CapitalInside = 2,   ///< a capital first letter inside a sentence
};

/// What is known of a distinct word's occurrences: the bits below, or-ed.
namespace seenCase {
constexpr quint8 kLower = 1;          ///< some occurrence had a lower-case first letter
constexpr quint8 kCapitalInside = 2;  ///< some occurrence had a capital inside a sentence

/// The bit an occurrence of `c` adds.
constexpr quint8 bitOf(LetterCase c) {
    return quint8(c);
}
static_assert(bitOf(LetterCase::Lower) == kLower && bitOf(LetterCase::CapitalInside) == kCapitalInside &&
              bitOf(LetterCase::CapitalAtStart) == 0);
/// Whether the list keeps the word's capital spelling (else lower case).
constexpr bool keepsCapital(quint8 seen) {
    return seen == kCapitalInside;
}
}  // namespace seenCase

/// The reader classifies bytes with AVX2 where the processor has it, with
/// SSE2 otherwise; false makes readers use SSE2 from their next block on,
/// everywhere (so tests reach both).
void allowWideEnglishClassifier(bool allowed);

/// Lower-cases the ASCII letters of `spelling` in place.
void lowerLatin(char* spelling, qsizetype length);

/// Receives the words of a text in text order, a batch at a time.  The
/// pointers are valid during the call; at least 16 bytes are readable from
/// each word's start whatever its length.
class EnglishWordSink {
public:
    virtual ~EnglishWordSink() = default;
    virtual void takeWords(const char* const* words, const qsizetype* lengths, const LetterCase* cases,
                           std::size_t n) = 0;
};

/// Cuts a text, handed in block by block, into words by the rules above.
class EnglishWordReader {
public:
    explicit EnglishWordReader(EnglishWordSink& sink);
    EnglishWordReader(const EnglishWordReader&) = delete;
    EnglishWordReader& operator=(const EnglishWordReader&) = delete;

    /// Reads the next `n` bytes of the text.  At least 64 bytes after
    /// data[n - 1] must be readable (bytes are classified 64 at a time, and
    /// a word at the block's end is handed to the sink in place).  A word cut by the block's end goes on in the
    /// next block; the sink has every word that ended in this block when
    /// feed returns.
    void feed(const char* data, qsizetype n);
    /// The text has ended: the word it ends in, if any, goes to the sink.
    void finish();

    /// Words handed to the sink so far.
    qint64 total() const { return total_; }

    /// Where a text may be cut so that each part can be read by a reader of
    /// its own with the same words and letter cases as one reader of the
    /// whole: the index just after the first byte at or after p[0] that is
    /// a space or LF after ".", "!" or "?", or an LF after an LF (`before`
    /// is the byte before p[0], 0 at the text's start); -1 when there is
    /// none.  At such a point no word is open and the next word starts a
    /// sentence, which is where a new reader starts.
    static qsizetype cutPoint(const char* p, qsizetype n, unsigned char before);

private:
    enum class State : quint8 {
        Gap,         // between words
        Word,        // in a word's letters
        Apostrophe,  // a word, then ' (or 0x92, or the whole of E2 80 99)
        Quote1,      // a word, then E2
        Quote2,      // a word, then E2 80
        Hyphen,      // a word, then "-" and perhaps spaces, Tabs, a CR
        HyphenLine,  // ... then an LF and perhaps spaces or Tabs
    };

    // The byte-by-byte reading of what may go on a word (an apostrophe, a
    // line-end hyphen) from data[i] on, until the reader is between words
    // again or the block ends.
    void step(const char* data, qsizetype n, qsizetype& i);
    // The masks below for the block, 64 bytes at a time.
    void classify(const char* data, qsizetype n);
    // The words of the block from data[i] on, the reader between words
    // there.
    void readRuns(const char* data, qsizetype n, qsizetype i);
    // The word of pending_ and data[start_, end) ends.
    void endWord(const char* data, qsizetype end);
    // The word goes on at data[at] after the bytes since markEnd_ were
    // dropped, with `insert` (0 for none) in their place.
    void resumeWord(const char* data, qsizetype at, char insert);
    // A deferred state turned out not to continue the word: the word ends
    // at the mark, and the bytes after it are part of the gap.
    void abandonMark(const char* data);
    Q_ALWAYS_INLINE void hand(const char* word, qsizetype length);
    // The word of pending_ ends: handed as a copy, pending_ left empty.
    void handPending();
    void flush();

    static constexpr int kBatch = 64;
    EnglishWordSink& sink_;
    State state_ = State::Gap;
    LetterCase case_ = LetterCase::Lower;  // of the word being read
    // What the text read so far leaves for the next byte, as bit 0 of
    // each: a stop (".", "!" or "?", then only closers and spaces) since
    // the last word; nothing but spaces, Tabs and CR since the last LF; the
    // next word starts a sentence.
    quint64 stopCarry_ = 0;
    quint64 lineCarry_ = 1;
    quint64 sentenceCarry_ = 1;
    qsizetype start_ = 0;    // the word's bytes in this block not yet in pending_
    qsizetype markEnd_ = 0;  // in a deferred state: where the word's letters end
    bool markInBlock_ = false;
    std::string pending_;   // the word's bytes from earlier blocks or joins
    std::string deferred_;  // the bytes read in a deferred state
    qint64 total_ = 0;

    const char* words_[kBatch];
    qsizetype lengths_[kBatch];
    LetterCase cases_[kBatch];
    std::size_t offsets_[kBatch];
    int copiedAt_[kBatch];
    int copied_ = 0;
    std::string copies_;  // copied words of the batch, each followed by 16 zero bytes
    // For each 64 bytes of the block: which are letters, and where a word
    // starting there would start a sentence.
    std::vector<quint64> letters_;
    std::vector<quint64> sentences_;
    // The starts and ends of the runs of letters of a segment of chunks,
    // listed at a time so that the lists stay in the first level cache.
    static constexpr qsizetype kSegment = 16;
    static constexpr std::size_t kRunRoom = kSegment * 32 + 32;
    std::vector<quint32> runStarts_ = std::vector<quint32>(kRunRoom);
    std::vector<quint32> runEnds_ = std::vector<quint32>(kRunRoom);
    int size_ = 0;
};

}  // namespace quill
