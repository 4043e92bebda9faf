#include "english/EnglishWords.h"

#include <algorithm>
#include <array>

#include "platform/BitPositions.h"

#if defined(__x86_64__)
#include <immintrin.h>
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
// Space within a line: a space, Tab, CR, form feed, vertical tab, and the
// no-break space (0xA0 in code page 1251, the last byte of C2 A0 in UTF-8).
inline bool isLineSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == 0xA0;
}
// What may close a sentence after its full stop: quotes and brackets, and
// any other byte from 0x80 (the bytes of ” ’ » in UTF-8 or code page 1251).
inline bool isCloser(unsigned char c) {
    return c == '"' || c == '\'' || c == ')' || c == ']' || c == '}' || c >= 0x80;
}

// At most this many bytes between a line-end hyphen and the next line's
// word (spaces around the line break); beyond it the hyphen joins nothing.
constexpr std::size_t kHyphenGap = 64;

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

void EnglishWordReader::gapByte(unsigned char c) {
    if (c == '\n') {
        if (lineEmpty_ || stop_)
            sentence_ = true;
        lineEmpty_ = true;
        return;
    }
    if (isLineSpace(c)) {
        if (stop_)
            sentence_ = true;
        return;
    }
    lineEmpty_ = false;
    if (c == '.' || c == '!' || c == '?')
        stop_ = true;
    else if (!isCloser(c))
        stop_ = false;
}

void EnglishWordReader::startWord(unsigned char first) {
    // Without a branch: 0 for a lower-case letter, else 1 at a sentence's
    // start and 2 inside one.
    const int capital = first < 'a';
    case_ = LetterCase(capital * (2 - int(sentence_)));
    sentence_ = false;
    stop_ = false;
    lineEmpty_ = false;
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
    for (char c : deferred_)
        gapByte(static_cast<unsigned char>(c));
    deferred_.clear();
}

void EnglishWordReader::step(const char* data, qsizetype n, qsizetype& i, bool untilGap) {
    const auto* d = reinterpret_cast<const unsigned char*>(data);
    auto mark = [&](State next) {
        markEnd_ = i;
        markInBlock_ = true;
        deferred_.assign(1, char(d[i]));
        state_ = next;
        ++i;
    };
    while (i < n) {
        if (untilGap && state_ == State::Gap)
            return;
        switch (state_) {
            case State::Gap:
                while (i < n && !isLetter(d[i]))
                    gapByte(d[i++]);
                if (i == n)
                    break;
                startWord(d[i]);
                start_ = i++;
                state_ = State::Word;
                [[fallthrough]];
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
                    state_ = State::Gap;  // the byte is read as the gap's first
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

// Bit i of letters: byte i of the 64 at p is A-Z or a-z; of joins: it is one
// of ' - 0x92 0xE2, which may go on a word.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void classifyAvx2(const char* p, quint64* letters, quint64* joins) {
    quint64 l = 0, j = 0;
    for (int k = 0; k < 2; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        const __m256i f = _mm256_sub_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
        const __m256i letter = _mm256_cmpeq_epi8(_mm256_min_epu8(f, _mm256_set1_epi8(25)), f);
#define QUILL_IS(c) _mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(c)))
        const __m256i join = _mm256_or_si256(_mm256_or_si256(QUILL_IS('\''), QUILL_IS('-')),
                                             _mm256_or_si256(QUILL_IS(0x92), QUILL_IS(0xE2)));
#undef QUILL_IS
        l |= quint64(unsigned(_mm256_movemask_epi8(letter))) << (32 * k);
        j |= quint64(unsigned(_mm256_movemask_epi8(join))) << (32 * k);
    }
    *letters = l;
    *joins = j;
}
#endif

void classifyPlain(const char* p, quint64* letters, quint64* joins) {
    quint64 l = 0, j = 0;
    for (int i = 0; i < 64; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        l |= quint64(isLetter(c)) << i;
        j |= quint64(c == '\'' || c == '-' || c == 0x92 || c == 0xE2) << i;
    }
    *letters = l;
    *joins = j;
}

using Classify = void (*)(const char*, quint64*, quint64*);
Classify classifier() {
#if defined(__x86_64__)
    static const Classify chosen = __builtin_cpu_supports("avx2") ? classifyAvx2 : classifyPlain;
    return chosen;
#else
    return classifyPlain;
#endif
}

}  // namespace

void EnglishWordReader::capitalWord(const unsigned char* d, qsizetype gap, qsizetype at) {
    // gapByte's reading with the state in registers: only whether the word
    // starts a sentence is left of it, as startWord clears the rest.
    bool sentence = sentence_, stop = stop_, empty = lineEmpty_;
    for (qsizetype k = gap; k < at; ++k) {
        const unsigned char c = d[k];
        if (c == '\n') {
            sentence = sentence || empty || stop;
            empty = true;
        } else if (isLineSpace(c)) {
            sentence = sentence || stop;
        } else {
            empty = false;
            stop = c == '.' || c == '!' || c == '?' || (stop && isCloser(c));
        }
    }
    sentence_ = sentence;
    startWord(d[at]);
}

// Built for the processors with the bit-counting instructions (every one
// with AVX2 has them) and for any x86-64, chosen at load.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("default", "arch=x86-64-v3")))
#endif
qsizetype
EnglishWordReader::readRuns(const char* data, qsizetype n, qsizetype i) {
    const auto* d = reinterpret_cast<const unsigned char*>(data);
    const quint64* letters = letters_.data();
    const quint64* joins = joins_.data();
    const qsizetype chunks = qsizetype(letters_.size());
    quint32* const starts = runStarts_.data();
    quint32* const ends = runEnds_.data();
    // The gap bytes since `gap` are read only for a word with a capital
    // first letter, which needs to know whether it starts a sentence: a
    // word in lower case leaves the reader in the same state whatever
    // came before it.
    qsizetype gap = i;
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
            if (d[from] < 'a')
                capitalWord(d, gap, from);
            else
                startWord(d[from]);
            if (to >= n) {
                // The block ends in the word.
                start_ = from;
                state_ = State::Word;
                return n;
            }
            if ((joins[to >> 6] >> (to & 63)) & 1) {
                // An apostrophe or a hyphen may go on the word: byte by
                // byte until the reader is between words again.
                start_ = from;
                state_ = State::Word;
                i = to;
                step(data, n, i, true);
                if (state_ != State::Gap)
                    return n;
                gap = i;
                continue;
            }
            hand(data + from, to - from);
            i = gap = to;
        }
        held = started - ended;
        if (held > 0)
            starts[0] = starts[started - 1];
    }
    if (held > 0 && starts[0] >= i) {
        // A run at the block's very end.
        const qsizetype from = starts[0];
        if (d[from] < 'a')
            capitalWord(d, gap, from);
        else
            startWord(d[from]);
        start_ = from;
        state_ = State::Word;
        return n;
    }
    return gap;
}

void EnglishWordReader::feed(const char* data, qsizetype n) {
    const auto* d = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    start_ = 0;
    if (n <= 0)
        return;
    // The letters and the joins, 64 bytes at a time; bits from n on are
    // cleared.
    const qsizetype chunks = (n + 63) / 64;
    letters_.resize(std::size_t(chunks));
    joins_.resize(std::size_t(chunks));
    const Classify classify = classifier();
    for (qsizetype c = 0; c < chunks; ++c)
        classify(data + 64 * c, &letters_[std::size_t(c)], &joins_[std::size_t(c)]);
    if (n % 64) {
        const quint64 keep = (quint64(1) << (n % 64)) - 1;
        letters_.back() &= keep;
        joins_.back() &= keep;
    }

    // A word or a deferred state carried from the last block goes on byte
    // by byte.
    if (state_ != State::Gap)
        step(data, n, i, true);
    if (state_ == State::Gap) {
        // The words, run by run; the gap the block ends in is read for the
        // next block's first word.
        const qsizetype gap = readRuns(data, n, i);
        if (state_ == State::Gap) {
            for (qsizetype k = gap; k < n; ++k)
                gapByte(d[k]);
        }
    }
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
