#include "english/EnglishWords.h"

#include <array>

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
    case_ = first >= 'a' ? LetterCase::Lower : sentence_ ? LetterCase::CapitalAtStart : LetterCase::CapitalInside;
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

void EnglishWordReader::feed(const char* data, qsizetype n) {
    const auto* d = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    start_ = 0;
    auto mark = [&](State next) {
        markEnd_ = i;
        markInBlock_ = true;
        deferred_.assign(1, char(d[i]));
        state_ = next;
        ++i;
    };
    while (i < n) {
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

void EnglishWordReader::hand(const char* word, qsizetype length) {
    words_[size_] = word;
    lengths_[size_] = length;
    cases_[size_] = case_;
    if (++size_ == kBatch)
        flush();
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
