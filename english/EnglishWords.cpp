#include "english/EnglishWords.h"

#include <algorithm>
#include <array>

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
    handCopy(pending_.data(), qsizetype(pending_.size()));
    pending_.clear();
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

// Bit i of letters: byte i of the 64 at p is A-Z or a-z; of special: it is
// one of ' - . ! ? LF 0x92 0xE2; of joins: one of ' - 0x92 0xE2, which may go
// on a word.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void classifyAvx2(const char* p, quint64* letters, quint64* special, quint64* joins) {
    quint64 l = 0, x = 0, j = 0;
    for (int k = 0; k < 2; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        const __m256i f = _mm256_sub_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
        const __m256i letter = _mm256_cmpeq_epi8(_mm256_min_epu8(f, _mm256_set1_epi8(25)), f);
#define QUILL_IS(c) _mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(c)))
        const __m256i join = _mm256_or_si256(_mm256_or_si256(QUILL_IS('\''), QUILL_IS('-')),
                                             _mm256_or_si256(QUILL_IS(0x92), QUILL_IS(0xE2)));
        const __m256i sp = _mm256_or_si256(join, _mm256_or_si256(_mm256_or_si256(QUILL_IS('.'), QUILL_IS('!')),
                                                                 _mm256_or_si256(QUILL_IS('?'), QUILL_IS('\n'))));
#undef QUILL_IS
        l |= quint64(unsigned(_mm256_movemask_epi8(letter))) << (32 * k);
        x |= quint64(unsigned(_mm256_movemask_epi8(sp))) << (32 * k);
        j |= quint64(unsigned(_mm256_movemask_epi8(join))) << (32 * k);
    }
    *letters = l;
    *special = x;
    *joins = j;
}
#endif

void classifyPlain(const char* p, quint64* letters, quint64* special, quint64* joins) {
    quint64 l = 0, x = 0, j = 0;
    for (int i = 0; i < 64; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        l |= quint64(isLetter(c)) << i;
        const bool join = c == '\'' || c == '-' || c == 0x92 || c == 0xE2;
        x |= quint64(join || c == '.' || c == '!' || c == '?' || c == '\n') << i;
        j |= quint64(join) << i;
    }
    *letters = l;
    *special = x;
    *joins = j;
}

using Classify = void (*)(const char*, quint64*, quint64*, quint64*);
Classify classifier() {
#if defined(__x86_64__)
    static const Classify chosen = __builtin_cpu_supports("avx2") ? classifyAvx2 : classifyPlain;
    return chosen;
#else
    return classifyPlain;
#endif
}

// The first position at or after p whose bit is set in m (inverted with
// `invert`), or `end` when none is before it.
template <bool invert>
inline qsizetype nextBit(const quint64* m, qsizetype p, qsizetype end) {
    if (p >= end)
        return end;
    qsizetype c = p >> 6;
    const qsizetype last = (end - 1) >> 6;
    quint64 bits = (invert ? ~m[c] : m[c]) & (~quint64(0) << (p & 63));
    while (bits == 0) {
        if (++c > last)
            return end;
        bits = invert ? ~m[c] : m[c];
    }
    return std::min<qsizetype>(end, c * 64 + __builtin_ctzll(bits));
}

// Whether a bit of m is set in [from, to).
inline bool anyBit(const quint64* m, qsizetype from, qsizetype to) {
    return nextBit<false>(m, from, to) < to;
}

}  // namespace

void EnglishWordReader::feed(const char* data, qsizetype n) {
    const auto* d = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    start_ = 0;
    if (n <= 0)
        return;
    // The letters and the special bytes, 64 at a time; bits from n on are
    // cleared.
    const qsizetype chunks = (n + 63) / 64;
    letters_.resize(std::size_t(chunks));
    special_.resize(std::size_t(chunks));
    joins_.resize(std::size_t(chunks));
    const Classify classify = classifier();
    for (qsizetype c = 0; c < chunks; ++c)
        classify(data + 64 * c, &letters_[std::size_t(c)], &special_[std::size_t(c)], &joins_[std::size_t(c)]);
    if (n % 64) {
        const quint64 keep = (quint64(1) << (n % 64)) - 1;
        letters_.back() &= keep;
        special_.back() &= keep;
        joins_.back() &= keep;
    }
    const quint64* letters = letters_.data();
    const quint64* special = special_.data();
    const quint64* joins = joins_.data();

    // A word or a deferred state carried from the last block goes on byte
    // by byte.
    if (state_ != State::Gap)
        step(data, n, i, true);
    // Between words.  A gap without a special byte changes nothing, unless
    // it goes on from a full stop or an LF before it (cut by the block); a word
    // that ends at a special byte (an apostrophe or a hyphen may go on) is
    // read byte by byte until the reader is between words again.
    while (i < n) {
        const qsizetype from = nextBit<false>(letters, i, n);
        if (stop_ || lineEmpty_ || anyBit(special, i, from)) {
            for (qsizetype k = i; k < from; ++k)
                gapByte(d[k]);
        }
        if (from >= n)
            break;
        startWord(d[from]);
        const qsizetype end = nextBit<true>(letters, from, n);
        if (end >= n) {
            start_ = from;
            state_ = State::Word;
            i = n;
            break;
        }
        if ((joins[end >> 6] >> (end & 63)) & 1) {
            start_ = from;
            state_ = State::Word;
            i = end;
            step(data, n, i, true);
            continue;
        }
        hand(data + from, end - from);
        i = end;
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
        handCopy(pending_.data(), qsizetype(pending_.size()));
        pending_.clear();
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

void EnglishWordReader::handCopy(const char* word, qsizetype length) {
    copiedAt_[copied_++] = size_;
    offsets_[size_] = copies_.size();
    copies_.append(word, std::size_t(length));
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
