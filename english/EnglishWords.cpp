#include "english/EnglishWords.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/BitPositions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {
namespace {

constexpr std::array<bool, 256> kLetter = [] {
    std::array<bool, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[std::size_t(c)] = t[std::size_t(c + 32)] = true;
    return t;
}();

inline bool isLetter(unsigned char c) {
    return kLetter[c];
}
inline bool isLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}

// At most this many bytes between a line-end hyphen and the next line's
// word (spaces around the line break); beyond it the hyphen joins nothing.
constexpr std::size_t kHyphenGap = 64;

// The bytes between words that matter for sentence starts, as bits of a
// class: the bytes of each bit are all pairs of a low half from one set and
// a high half from another, so that two lookups by half (16 bytes each, a
// shuffle apiece in AVX2) and their AND give a byte's class.
namespace bit {
constexpr quint8 kStop1 = 0x01;   // ! .
constexpr quint8 kStop2 = 0x02;   // ?
constexpr quint8 kSpace1 = 0x04;  // Tab, vertical tab, form feed, CR
constexpr quint8 kSpace2 = 0x08;  // space, no-break space (0xA0 in code page 1251, the end of C2 A0 in UTF-8)
constexpr quint8 kClose1 = 0x10;  // " ' )
constexpr quint8 kClose2 = 0x20;  // ] }
constexpr quint8 kLf = 0x80;      // LF
constexpr quint8 kStop = kStop1 | kStop2;
constexpr quint8 kSpace = kSpace1 | kSpace2 | kLf;  // ends no sentence, an LF too
}  // namespace bit

// By the low and by the high half of a byte.
constexpr quint8 kByLow[16] = {bit::kSpace2,
                               bit::kStop1,
                               bit::kClose1,
                               0,
                               0,
                               0,
                               0,
                               bit::kClose1,
                               0,
                               bit::kSpace1 | bit::kClose1,
                               bit::kLf,
                               bit::kSpace1,
                               bit::kSpace1,
                               bit::kSpace1 | bit::kClose2,
                               bit::kStop1,
                               bit::kStop2};
constexpr quint8 kByHigh[16] = {bit::kSpace1 | bit::kLf,
                                0,
                                bit::kStop1 | bit::kSpace2 | bit::kClose1,
                                bit::kStop2,
                                0,
                                bit::kClose2,
                                0,
                                bit::kClose2,
                                0,
                                0,
                                bit::kSpace2,
                                0,
                                0,
                                0,
                                0,
                                0};

constexpr quint8 classOf(unsigned char c) {
    return kByLow[c & 15] & kByHigh[c >> 4];
}

// The classes are what the rules say, byte for byte.  A stop is kept by
// every byte of a class and every byte from 0x80: spaces, LF, quotes and
// brackets that close a sentence, and the bytes of ” ’ » in UTF-8 or code
// page 1251.
constexpr bool classesHold() {
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        const quint8 k = classOf(c);
        const bool lineSpace = c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == 0xA0;
        const bool closer = c == '"' || c == '\'' || c == ')' || c == ']' || c == '}' || c >= 0x80;
        const bool stop = c == '.' || c == '!' || c == '?';
        if (bool(k & bit::kStop) != stop || bool(k & bit::kLf) != (c == '\n') ||
            bool(k & bit::kSpace) != (lineSpace || c == '\n') ||
            (k != 0 || c >= 0x80) != (stop || lineSpace || c == '\n' || closer) || (k != 0 && kLetter[c]))
            return false;
    }
    return true;
}
static_assert(classesHold());

// What may go on a word right after its letters: ' - and the bytes 0x92 and
// 0xE2 that begin an apostrophe.
constexpr std::array<bool, 256> kMayJoin = [] {
    std::array<bool, 256> t{};
    t['\''] = t['-'] = t[0x92] = t[0xE2] = true;
    return t;
}();

// What 64 bytes hold, bit i for byte i.
struct Chunk {
    quint64 letters;  // A-Z a-z
    quint64 stops;    // . ! ?
    quint64 spaces;   // space, Tab, CR, LF, form feed, vertical tab, no-break space
    quint64 lfs;      // LF
    quint64 keeps;    // what keeps a stop going: stops, spaces, closers
};

// Each bit of `keep` from a bit of `seeds` (a subset of it) on to the end
// of its run of bits: the sum of a run and its seeds clears the run from
// its first seed up.
Q_ALWAYS_INLINE quint64 fill(quint64 keep, quint64 seeds) {
    return seeds | (keep & ~(keep + seeds));
}

// Where a word starting at each byte of the chunk would start a sentence:
// the reading of the gap bytes (a stop, then only closers and spaces, then
// a space or LF; or an LF, then only spaces, then an LF) for 64 bytes at
// once, each letter ending what the gap before it held.  `carry` holds bit
// 0 of each state before the chunk and takes that after byte `last`.
struct Carry {
    quint64 stop;
    quint64 line;
    quint64 sentence;
};
Q_ALWAYS_INLINE quint64 sentenceStarts(const Chunk& k, Carry& carry, int last) {
    const quint64 stop = fill(k.keeps, k.stops | (carry.stop & k.keeps & 1));
    const quint64 line = fill(k.spaces, k.lfs | (carry.line & k.spaces & 1));
    const quint64 starts = (k.spaces & ((stop << 1) | carry.stop)) | (k.lfs & ((line << 1) | carry.line));
    const quint64 gap = ~k.letters;
    const quint64 sentence = fill(gap, starts | (carry.sentence & gap & 1));
    const quint64 before = (sentence << 1) | carry.sentence;
    carry = {(stop >> last) & 1, (line >> last) & 1, (sentence >> last) & 1};
    return before;
}

}  // namespace

void lowerLatin(char* spelling, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(spelling[i]);
        if (c >= 'A' && c <= 'Z')
            spelling[i] = char(c + 32);
    }
}

EnglishWordReader::EnglishWordReader(EnglishWordSink& sink) : sink_(sink) {}

void EnglishWordReader::hand(const char* word, qsizetype length) {
    words_[size_] = word;
    lengths_[size_] = length;
    cases_[size_] = case_;
    if (++size_ == kBatch)
        flush();
}

void EnglishWordReader::endWord(const char* data, qsizetype end) {
    if (pending_.empty()) {
        hand(data + start_, end - start_);
        return;
    }
    pending_.append(data + start_, std::size_t(end - start_));
    handPending();
}

void EnglishWordReader::resumeWord(const char* data, qsizetype at, char insert) {
    if (markInBlock_)
        pending_.append(data + start_, std::size_t(markEnd_ - start_));
    if (insert != 0)
        pending_ += insert;
    start_ = at;
    markInBlock_ = false;
    deferred_.clear();
    state_ = State::Word;
}

void EnglishWordReader::abandonMark(const char* data) {
    // Without the mark in this block the whole word is in pending_.
    endWord(data, markInBlock_ ? markEnd_ : start_);
    markInBlock_ = false;
    state_ = State::Gap;
    deferred_.clear();
}

void EnglishWordReader::step(const char* data, qsizetype n, qsizetype& i) {
    const auto* d = reinterpret_cast<const unsigned char*>(data);
    auto mark = [&](State next) {
        markEnd_ = i;
        markInBlock_ = true;
        deferred_.assign(1, char(d[i]));
        state_ = next;
        ++i;
    };
    while (i < n && state_ != State::Gap) {
        switch (state_) {
            case State::Gap:
                break;
            case State::Word: {
                while (i < n && isLetter(d[i]))
                    ++i;
                if (i == n)
                    break;
                const unsigned char c = d[i];
                if (c == '\'' || c == 0x92)
                    mark(State::Apostrophe);
                else if (c == 0xE2)
                    mark(State::Quote1);
                else if (c == '-')
                    mark(State::Hyphen);
                else {
                    endWord(data, i);
                    state_ = State::Gap;
                }
                break;
            }
            case State::Apostrophe:
                if (!isLetter(d[i]))
                    abandonMark(data);
                else if (markInBlock_ && deferred_[0] == '\'')
                    state_ = State::Word;  // the word goes on where it lies
                else
                    resumeWord(data, i, '\'');
                break;
            case State::Quote1:
                if (d[i] == 0x80) {
                    deferred_ += char(d[i++]);
                    state_ = State::Quote2;
                } else {
                    abandonMark(data);
                }
                break;
            case State::Quote2:
                if (d[i] == 0x99) {
                    deferred_ += char(d[i++]);
                    state_ = State::Apostrophe;
                } else {
                    abandonMark(data);
                }
                break;
            case State::Hyphen:
            case State::HyphenLine: {
                const unsigned char c = d[i];
                const bool line = state_ == State::HyphenLine;
                if (line && isLower(c)) {
                    resumeWord(data, i, 0);
                } else if (deferred_.size() < kHyphenGap &&
                           (c == ' ' || c == '\t' || (!line && (c == '\r' || c == '\n')))) {
                    deferred_ += char(c);
                    if (c == '\n')
                        state_ = State::HyphenLine;
                    ++i;
                } else {
                    abandonMark(data);
                }
                break;
            }
        }
    }
}

namespace {

// The classes of the 64 bytes at p.
#if defined(__x86_64__)
__attribute__((target("avx2"))) Q_ALWAYS_INLINE quint64 maskOf(__m256i m) {
    return quint64(unsigned(_mm256_movemask_epi8(m)));
}
// The bytes of a class group: its bits of the class not all 0.
__attribute__((target("avx2"))) Q_ALWAYS_INLINE quint64 anyOf(__m256i cls, quint8 group) {
    const __m256i none =
        _mm256_cmpeq_epi8(_mm256_and_si256(cls, _mm256_set1_epi8(char(group))), _mm256_setzero_si256());
    return ~maskOf(none) & 0xFFFFFFFFu;
}

__attribute__((target("avx2"))) Q_ALWAYS_INLINE Chunk classifyAvx2(const char* p) {
    const __m256i byLow = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kByLow)));
    const __m256i byHigh = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kByHigh)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    Chunk k{};
    for (int h = 0; h < 2; ++h) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * h));
        const __m256i cls =
            _mm256_and_si256(_mm256_shuffle_epi8(byLow, _mm256_and_si256(v, nibble)),
                             _mm256_shuffle_epi8(byHigh, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
        const __m256i f = _mm256_sub_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
        const __m256i letter = _mm256_cmpeq_epi8(_mm256_min_epu8(f, _mm256_set1_epi8(25)), f);
        const int shift = 32 * h;
        k.letters |= maskOf(letter) << shift;
        k.stops |= anyOf(cls, bit::kStop) << shift;
        k.spaces |= anyOf(cls, bit::kSpace) << shift;
        k.lfs |= maskOf(cls) << shift;                       // kLf is the top bit
        k.keeps |= (anyOf(cls, 0xFF) | maskOf(v)) << shift;  // a class, or a byte from 0x80
    }
    return k;
}
#endif

// Without AVX2: SSE2, which every x86-64 has, 16 bytes at a time, with
// comparisons in place of the lookups; byte by byte elsewhere.
Q_ALWAYS_INLINE Chunk classifyPlain(const char* p) {
    Chunk k{};
#if defined(__SSE2__)
    for (int h = 0; h < 4; ++h) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * h));
        auto is = [v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
        auto mask = [](__m128i m) { return quint64(unsigned(_mm_movemask_epi8(m))); };
        const __m128i f = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
        const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(f, _mm_set1_epi8(25)), f);
        const __m128i stop = _mm_or_si128(_mm_or_si128(is('.'), is('!')), is('?'));
        // Tab, LF, vertical tab, form feed and CR are 9 to 13.
        const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8('\t'));
        const __m128i space =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(4)), t), _mm_or_si128(is(' '), is(char(0xA0))));
        const __m128i close =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(is('"'), is('\'')), _mm_or_si128(is(')'), is(']'))), is('}'));
        const int shift = 16 * h;
        k.letters |= mask(letter) << shift;
        k.stops |= mask(stop) << shift;
        k.spaces |= mask(space) << shift;
        k.lfs |= mask(is('\n')) << shift;
        k.keeps |= (mask(_mm_or_si128(_mm_or_si128(stop, space), close)) | mask(v)) << shift;
    }
#else
    for (int i = 0; i < 64; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        const quint8 cls = classOf(c);
        const quint64 at = quint64(1) << i;
        k.letters |= kLetter[c] ? at : 0;
        k.stops |= cls & bit::kStop ? at : 0;
        k.spaces |= cls & bit::kSpace ? at : 0;
        k.lfs |= cls & bit::kLf ? at : 0;
        k.keeps |= cls != 0 || c >= 0x80 ? at : 0;
    }
#endif
    return k;
}

// The masks of the reader for `chunks` chunks of 64 bytes at data, the
// last of which holds the block's last byte at bit `last`.
using ClassifyBlock = void (*)(const char*, qsizetype, int, quint64*, quint64*, Carry&);

#if defined(__x86_64__)
__attribute__((target("avx2"))) void classifyBlockAvx2(const char* data, qsizetype chunks, int last, quint64* letters,
                                                       quint64* sentences, Carry& carry) {
    for (qsizetype c = 0; c < chunks; ++c) {
        const Chunk k = classifyAvx2(data + 64 * c);
        letters[c] = k.letters;
        sentences[c] = sentenceStarts(k, carry, c + 1 < chunks ? 63 : last);
    }
}
#endif

void classifyBlockPlain(const char* data, qsizetype chunks, int last, quint64* letters, quint64* sentences,
                        Carry& carry) {
    for (qsizetype c = 0; c < chunks; ++c) {
        const Chunk k = classifyPlain(data + 64 * c);
        letters[c] = k.letters;
        sentences[c] = sentenceStarts(k, carry, c + 1 < chunks ? 63 : last);
    }
}

std::atomic<bool> wideAllowed{true};

ClassifyBlock blockClassifier() {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && wideAllowed.load(std::memory_order_relaxed) ? classifyBlockAvx2 : classifyBlockPlain;
#else
    return classifyBlockPlain;
#endif
}

}  // namespace

void allowWideEnglishClassifier(bool allowed) {
    wideAllowed = allowed;
}

void EnglishWordReader::classify(const char* data, qsizetype n) {
    const qsizetype chunks = (n + 63) / 64;
    letters_.resize(std::size_t(chunks));
    sentences_.resize(std::size_t(chunks));
    Carry carry{stopCarry_, lineCarry_, sentenceCarry_};
    blockClassifier()(data, chunks, int((n - 1) & 63), letters_.data(), sentences_.data(), carry);
    stopCarry_ = carry.stop;
    lineCarry_ = carry.line;
    sentenceCarry_ = carry.sentence;
    // Letters from n on are cleared.
    if (n % 64)
        letters_.back() &= (quint64(1) << (n % 64)) - 1;
}

namespace {

// The letter case of a word whose first letter is `first`, at a place whose
// bit in `sentences` is `starts`, without a branch.
Q_ALWAYS_INLINE LetterCase caseOf(unsigned char first, quint64 starts) {
    const unsigned lower = first >= 'a';
    const unsigned inside = (lower ^ 1) & unsigned(starts ^ 1);
    return LetterCase(lower | (inside << 1));
}

}  // namespace

// Built for the processors with the bit-counting instructions (every one
// with AVX2 has them) and for any x86-64, chosen at load.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("default", "arch=x86-64-v3")))
#endif
void EnglishWordReader::readRuns(const char* data, qsizetype n, qsizetype i) {
    const auto* d = reinterpret_cast<const unsigned char*>(data);
    const quint64* letters = letters_.data();
    const quint64* sentences = sentences_.data();
    const qsizetype chunks = qsizetype(letters_.size());
    quint32* const starts = runStarts_.data();
    quint32* const ends = runEnds_.data();
    auto caseAt = [&](qsizetype at) { return caseOf(d[at], (sentences[at >> 6] >> (at & 63)) & 1); };
    // The batch's size in a register; size_ is kept up to date around
    // every call that hands a word itself.
    int size = size_;
    quint64 lastBit = 0;  // the last letter bit of the chunk before
    qsizetype held = 0;   // a run whose end is not yet seen, carried to the next segment
    for (qsizetype c0 = 0; c0 < chunks; c0 += kSegment) {
        const qsizetype c1 = std::min(chunks, c0 + kSegment);
        quint32* s = starts + held;
        quint32* e = ends;
        for (qsizetype c = c0; c < c1; ++c) {
            const quint64 x = letters[c];
            const quint64 before = (x << 1) | lastBit;
            lastBit = x >> 63;
            s = appendBitPositions(s, x & ~before, quint32(c << 6));
            e = appendBitPositions(e, ~x & before, quint32(c << 6));
        }
        // Runs end in order, each after its start: the first `ended`
        // starts have their ends in this segment.
        const qsizetype started = s - starts;
        const qsizetype ended = e - ends;
        for (qsizetype k = 0; k < ended; ++k) {
            const qsizetype from = starts[k];
            if (from < i)
                continue;  // read already, with a word that went on
            const qsizetype to = ends[k];
            const LetterCase wordCase = caseAt(from);
            if (to >= n || kMayJoin[d[to]]) [[unlikely]] {
                // The block ends in the word, or an apostrophe or a hyphen
                // may go on it: byte by byte until the reader is between
                // words again.
                case_ = wordCase;
                start_ = from;
                state_ = State::Word;
                if (to >= n) {
                    size_ = size;
                    return;
                }
                i = to;
                size_ = size;
                step(data, n, i);
                size = size_;
                if (state_ != State::Gap)
                    return;
                continue;
            }
            words_[size] = data + from;
            lengths_[size] = to - from;
            cases_[size] = wordCase;
            if (++size == kBatch) {
                size_ = size;
                flush();
                size = 0;
            }
        }
        held = started - ended;
        if (held > 0)
            starts[0] = starts[started - 1];
    }
    size_ = size;
    if (held > 0 && starts[0] >= i) {
        // A run at the block's very end.
        const qsizetype from = starts[0];
        case_ = caseAt(from);
        start_ = from;
        state_ = State::Word;
    }
}

void EnglishWordReader::feed(const char* data, qsizetype n) {
    qsizetype i = 0;
    start_ = 0;
    if (n <= 0)
        return;
    classify(data, n);
    // A word or a deferred state carried from the last block goes on byte
    // by byte; then the words, run by run.
    if (state_ != State::Gap)
        step(data, n, i);
    if (state_ == State::Gap)
        readRuns(data, n, i);
    // What the next block needs of this one is copied: it reuses the buffer.
    if (state_ == State::Word) {
        pending_.append(data + start_, std::size_t(n - start_));
    } else if (state_ != State::Gap && markInBlock_) {
        pending_.append(data + start_, std::size_t(markEnd_ - start_));
        markInBlock_ = false;
    }
    flush();
}

void EnglishWordReader::finish() {
    if (state_ != State::Gap) {
        handPending();
        deferred_.clear();
        state_ = State::Gap;
    }
    flush();
}

qsizetype EnglishWordReader::cutPoint(const char* p, qsizetype n, unsigned char before) {
    unsigned char prev = before;
    for (qsizetype q = 0; q < n; ++q) {
        const auto c = static_cast<unsigned char>(p[q]);
        if ((c == ' ' || c == '\n') && (prev == '.' || prev == '!' || prev == '?'))
            return q + 1;
        if (c == '\n' && prev == '\n')
            return q + 1;
        prev = c;
    }
    return -1;
}

void EnglishWordReader::handPending() {
    const auto length = qsizetype(pending_.size());
    copiedAt_[copied_++] = size_;
    if (copies_.empty()) {
        // The first copy of the batch is the pending word's own buffer: a
        // word as long as the text is not held twice.
        copies_.swap(pending_);
    } else {
        copies_.append(pending_);
    }
    pending_.clear();
    offsets_[size_] = copies_.size() - std::size_t(length);
    copies_.append(16, '\0');  // the sink may read sixteen bytes of a short word
    words_[size_] = nullptr;
    lengths_[size_] = length;
    cases_[size_] = case_;
    if (++size_ == kBatch)
        flush();
}

void EnglishWordReader::flush() {
    if (size_ == 0)
        return;
    // The copies are settled now: their pointers are taken last.
    for (int k = 0; k < copied_; ++k)
        words_[copiedAt_[k]] = copies_.data() + offsets_[copiedAt_[k]];
    sink_.takeWords(words_, lengths_, cases_, std::size_t(size_));
    total_ += size_;
    size_ = 0;
    copied_ = 0;
    copies_.clear();
}

}  // namespace quill
