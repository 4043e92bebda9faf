#pragma once
// The text of the benchmarks of a long list: a million distinct words ("a",
// "b", ... "z", "aa", ...), each once, and its count.
#include <QByteArray>

#include "frequency/TextCount.h"

namespace quill::bench {

constexpr int kMillionWords = 1'000'000;

inline QByteArray millionWordsText() {
    QByteArray text;
    text.reserve(kMillionWords * 6);
    for (int i = 0; i < kMillionWords; ++i) {
        for (int n = i + 1; n > 0; n = (n - 1) / 26)
            text += char('a' + (n - 1) % 26);
        text += ' ';
    }
    return text;
}

/// The count of millionWordsText(), made once per process.
inline const WordRanking& millionWordsRanking() {
    static const WordRanking r = [] {
        Result<WordRanking> counted = TextCounter().countBytes(millionWordsText(), nullptr);
        return counted ? std::move(counted).value() : WordRanking();
    }();
    return r;
}

}  // namespace quill::bench
