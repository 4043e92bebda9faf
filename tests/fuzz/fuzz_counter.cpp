// The text counter against a plain reading of the word rules: a word is a
// run of A-Z, a-z and the apostrophe; a space, CR or LF ends it; any other
// byte is skipped without ending it; letter case is folded for counting and
// the first spelling kept; the list runs by count, ties in order of first
// occurrence, leaving out words without a first letter and known words
// (exact letter case).  Only the public counting entry points are used: the
// window's one pass, then the streamed count in blocks of a few bytes on two
// threads (a file's path), with and without the wide classifier, which must
// give the same list.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "frequency/WordCount.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzCount.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    static const FileSystem fs;
    wordCount counter(fs);
    counter.loadKnownBytes("the And i ");
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CountResult r = counter.countBytes(bytes);

    struct Word {
        std::string spelling;
        qint64 count = 0;
    };
    std::vector<Word> words;
    std::map<std::string, size_t> byKey;
    qint64 total = 0;
    std::string current;
    auto finish = [&] {
        if (current.empty())
            return;
        std::string key = current;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        auto [it, added] = byKey.emplace(key, words.size());
        if (added)
            words.push_back({current, 0});
        ++words[it->second].count;
        ++total;
        current.clear();
    };
    unsigned char previous = 0;  // the byte before, as read
    for (size_t i = 0; i < size; ++i) {
        char c = char(data[i]);
        // The typographic apostrophe: 0x92 after an ASCII byte or at the
        // start (code page 1251), E2 80 99 (UTF-8, the last two skipped).
        if ((data[i] == 0x92 && previous < 0x80) ||
            (data[i] == 0xE2 && i + 2 < size && data[i + 1] == 0x80 && data[i + 2] == 0x99))
            c = '\'';
        previous = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'')
            current += c;
        else if (c == ' ' || c == '\r' || c == '\n')
            finish();
    }
    finish();

    FUZZ_CHECK(r.total == total, std::to_string(r.total) + " words, expected " + std::to_string(total));
    FUZZ_CHECK(counter.TotalWords == total, "TotalWords");
    FUZZ_CHECK(r.distinct == qint32(words.size()), "distinct");

    std::vector<size_t> order(words.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return words[a].count > words[b].count; });
    QStringList expected;
    std::vector<size_t> listed;
    for (size_t i : order) {
        const QString w = QString::fromLatin1(words[i].spelling);
        if (w.front() == QLatin1Char('\'') || w == QLatin1String("the") || w == QLatin1String("And") ||
            w == QLatin1String("i"))
            continue;
        expected.append(listItemText(w, words[i].count));
        listed.push_back(i);
    }
    FUZZ_CHECK(r.items == expected, "list differs: " + std::to_string(r.items.size()) + " items, expected " +
                                        std::to_string(expected.size()));
    // Each item reads back as its word and count.
    for (size_t i = 0; i < listed.size() && i < 50; ++i) {
        const Word& w = words[listed[i]];
        FUZZ_CHECK(itemWord(r.items.at(qsizetype(i))) == QString::fromLatin1(w.spelling), "word of an item");
        FUZZ_CHECK(itemCount(r.items.at(qsizetype(i))) == w.count, "count of an item");
    }

    const Result<WordRanking> streamed = fuzz::countInPieces(bytes, &counter.Known, {}, allowWideClassifier);
    FUZZ_CHECK(streamed.ok(), "the streamed count failed");
    const WordRanking& pieces = *streamed;
    FUZZ_CHECK(pieces.total() == total && pieces.distinct() == qint64(words.size()), "streamed totals");
    FUZZ_CHECK(wordCount::resultOf(pieces).items == r.items, "the streamed list differs");
    return 0;
}
