// The count by the rules of English against a plain reading of those rules,
// one byte at a time over the whole input:
//   - a word is a run of A-Z and a-z; an apostrophe (' , byte 0x92, or
//     E2 80 99) goes on the word only when a letter follows it, and is
//     counted as ';
//   - a hyphen after a word, then spaces, Tabs, CRs and one LF, then spaces
//     and Tabs (63 such bytes at most), then a small letter: the word goes
//     on at that letter;
//   - a sentence starts at the text's start, at a space (or Tab, CR, form
//     feed, vertical tab, 0xA0) or LF after ".", "!" or "?" and any closers
//     (" ' ) ] } and bytes from 0x80), and at a blank line;
//   - a word is listed with its capital when no occurrence is in small
//     letters and one has a capital inside a sentence (the first such
//     spelling), else in small letters; known words are left out whatever
//     their letter case; the list runs by count, ties in order of first
//     occurrence.
// The counter is asked through its public entry point twice: in one pass,
// and streamed in blocks of a few bytes on two threads, with the widest
// classifier or the narrower one, which must give the same list.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "english/EnglishWords.h"
#include "frequency/TextCount.h"
#include "frequency/WordCount.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzCount.h"

namespace {

bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isLineSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == 0xA0;
}
bool isCloser(unsigned char c) {
    return c == '"' || c == '\'' || c == ')' || c == ']' || c == '}' || c >= 0x80;
}

struct Word {
    std::string key;       // small letters
    std::string spelling;  // the first spelling with a capital inside a sentence
    bool lower = false;    // some occurrence starts with a small letter
    qint64 count = 0;
};

// The bytes of an apostrophe that goes on a word at d[i] (a letter must
// follow), or 0.
size_t apostropheAt(const uint8_t* d, size_t n, size_t i) {
    size_t len = 0;
    if (d[i] == '\'' || d[i] == 0x92)
        len = 1;
    else if (d[i] == 0xE2 && i + 2 < n && d[i + 1] == 0x80 && d[i + 2] == 0x99)
        len = 3;
    return len != 0 && i + len < n && isLetter(d[i + len]) ? len : 0;
}

// Where the word goes on after a line-end hyphen at d[i], or 0.
size_t afterLineHyphen(const uint8_t* d, size_t n, size_t i) {
    if (d[i] != '-')
        return 0;
    bool line = false;
    size_t gap = 0;
    for (size_t j = i + 1; j < n; ++j) {
        const unsigned char c = d[j];
        if (line && c >= 'a' && c <= 'z')
            return j;
        if (gap < 63 && (c == ' ' || c == '\t' || (!line && (c == '\r' || c == '\n')))) {
            ++gap;
            line = line || c == '\n';
            continue;
        }
        return 0;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    static const FileSystem fs;
    wordCount counter(fs);
    counter.loadKnownBytes("the And i ");
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    std::vector<Word> words;
    std::map<std::string, size_t> byKey;
    qint64 total = 0;
    bool sentence = true, stop = false, lineEmpty = true;
    size_t i = 0;
    while (i < size) {
        const unsigned char c = data[i];
        if (!isLetter(c)) {
            if (c == '\n') {
                sentence = sentence || lineEmpty || stop;
                lineEmpty = true;
            } else if (isLineSpace(c)) {
                sentence = sentence || stop;
            } else {
                lineEmpty = false;
                if (c == '.' || c == '!' || c == '?')
                    stop = true;
                else if (!isCloser(c))
                    stop = false;
            }
            ++i;
            continue;
        }
        const bool capital = c < 'a';
        const bool inside = capital && !sentence;
        sentence = stop = lineEmpty = false;
        std::string w;
        for (;;) {
            while (i < size && isLetter(data[i]))
                w += char(data[i++]);
            if (i == size)
                break;
            if (const size_t len = apostropheAt(data, size, i)) {
                w += '\'';
                i += len;
            } else if (const size_t next = afterLineHyphen(data, size, i)) {
                i = next;
            } else {
                break;  // the byte at i is read as the gap's first
            }
        }
        std::string key = w;
        for (char& k : key)
            if (k >= 'A' && k <= 'Z')
                k = char(k - 'A' + 'a');
        auto [it, added] = byKey.emplace(key, words.size());
        if (added)
            words.push_back({key, {}, false, 0});
        Word& word = words[it->second];
        ++word.count;
        ++total;
        word.lower = word.lower || !capital;
        if (inside && word.spelling.empty())
            word.spelling = w;
    }

    std::vector<size_t> order(words.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return words[a].count > words[b].count; });
    QStringList expected;
    for (size_t k : order) {
        const Word& w = words[k];
        if (w.key == "the" || w.key == "and" || w.key == "i")
            continue;
        const std::string& listed = !w.lower && !w.spelling.empty() ? w.spelling : w.key;
        expected.append(listItemText(QString::fromLatin1(listed), w.count));
    }

    CountOptions whole;
    whole.english = true;
    whole.threads = 1;
    const Result<WordRanking> once = TextCounter(whole).countBytes(bytes, &counter.Known);
    FUZZ_CHECK(once.ok(), "the count failed");
    FUZZ_CHECK(once->total() == total, std::to_string(once->total()) + " words, expected " + std::to_string(total));
    FUZZ_CHECK(once->distinct() == qint64(words.size()),
               std::to_string(once->distinct()) + " distinct, expected " + std::to_string(words.size()));
    const CountResult r = wordCount::resultOf(*once);
    if (r.items != expected) {
        for (qsizetype k = 0; k < std::min(r.items.size(), expected.size()); ++k)
            if (r.items.at(k) != expected.at(k)) {
                FUZZ_CHECK(false, "item " + std::to_string(k) + ": " + r.items.at(k).toStdString() + " | expected " +
                                      expected.at(k).toStdString());
            }
        FUZZ_CHECK(false, std::to_string(r.items.size()) + " items, expected " + std::to_string(expected.size()));
    }

    const Result<WordRanking> streamed = fuzz::countInPieces(bytes, &counter.Known, whole, allowWideEnglishClassifier);
    FUZZ_CHECK(streamed.ok(), "the streamed count failed");
    FUZZ_CHECK(streamed->total() == total && streamed->distinct() == qint64(words.size()), "streamed totals");
    FUZZ_CHECK(wordCount::resultOf(*streamed).items == r.items, "the streamed list differs");
    return 0;
}
