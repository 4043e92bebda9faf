// The streamed counter (TextCounter, WordTally) against the step-by-step
// counting of wordCountCollection: block boundaries at every position, the
// merge of pieces counted on several threads, huge counts, the cancel flag
// and the progress callback.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <thread>

#include "frequency/TextCount.h"
#include "frequency/WordCount.h"
#include "tests/frequency/ReferenceCounter.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::randomText;
using test::referenceCount;
using test::TempDrive;

// "word:count" in list order, then the totals.
struct Listing {
    QStringList items;
    qint64 total = 0;
    qint64 distinct = 0;
    bool operator==(const Listing&) const = default;
};

void PrintTo(const Listing& l, std::ostream* os) {
    *os << "total " << l.total << ", distinct " << l.distinct << ": " << l.items.join(' ').left(400).toStdString();
}

// Word by word with the reference counter, ranked by count with ties in
// order of first occurrence; words beginning with an apostrophe are not
// listed.
Listing reference(const QByteArray& text) {
    const CountResult r = referenceCount(text);
    Listing l;
    for (const QString& item : r.items)
        l.items << itemWord(item) + QLatin1Char(':') + QString::number(itemCount(item));
    l.total = r.total;
    l.distinct = r.distinct;
    return l;
}

Listing listing(const WordRanking& r) {
    Listing l;
    for (qsizetype i = 0; i < r.size(); ++i)
        l.items << QString::fromLatin1(r.word(i)) + QLatin1Char(':') + QString::number(r.count(i));
    l.total = r.total();
    l.distinct = r.distinct();
    return l;
}

Listing fast(const QByteArray& bytes, qsizetype blockSize, int threads) {
    CountOptions options;
    options.blockSize = blockSize;
    options.threads = threads;
    const Result<WordRanking> r = TextCounter(options).countBytes(bytes, nullptr);
    EXPECT_TRUE(r.ok()) << r.message().toStdString();
    return r ? listing(*r) : Listing();
}

// With the English rules off (the default of every caller) the list items,
// totals and known test are the step-by-step reference's, glued words,
// quotes and letter case included; the same text by the English rules
// comes apart.
TEST(TextCounter, EnglishRulesOffKeepTheListAsItIs) {
    const QByteArray text =
        "The the THE. He paused\xE2\x80\x94then left.\tShe said 'Hello,' on the mat\xE2\x80\xA6"
        "and/or well-known as-\nsigned x2y don\xE2\x80\x99t\r\n";
    FileSystem fs;
    wordCount counter(fs);
    counter.loadKnownBytes("the ");
    const CountResult reference = referenceCount(text, counter.Known);
    const CountResult plain = counter.countBytes(text);
    EXPECT_EQ(plain.items, reference.items);
    EXPECT_EQ(plain.total, reference.total);
    EXPECT_EQ(plain.distinct, reference.distinct);
    EXPECT_EQ(counter.countBytes(text, false).items, reference.items);
    EXPECT_TRUE(plain.items.first().startsWith(QStringLiteral("The ")));  // "the" known, "The" first

    const CountResult english = counter.countBytes(text, true);
    QStringList words;
    for (const QString& item : english.items)
        words << itemWord(item);
    EXPECT_EQ(english.knownWords, 4);  // The the THE the
    for (const char* w : {"paused", "then", "left", "she", "and", "or", "well", "known", "assigned", "don't"})
        EXPECT_TRUE(words.contains(QLatin1String(w))) << w;
    EXPECT_FALSE(words.contains(QStringLiteral("pausedthen")));
}

TEST(TextCounter, EveryBlockSizeCutsEveryWordAtEveryPosition) {
    // Words of one run, words joined over skipped bytes, long words (keyed
    // by hash), a last word without separator.
    const QByteArray text =
        "The cat sat-on the MAT; the well-known cat's x2y\tz "
        "Internationalization internationalization abcdefgh ABCDEFGHI abcdefghi "
        "'tis don't a\x00"
        "b caf\xE9 cat don\x92t it\xE2\x80\x99s \xD0\x92\xD1\x8B "
        "\x92\x92x \xE2\x80\x99\xE2\x80\x99 \xE2\x80";
    const Listing expected = reference(text);
    ASSERT_EQ(expected.items.first(), QStringLiteral("The:3"));
    for (qsizetype block = 1; block <= text.size() + 1; ++block) {
        for (int threads : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "block " << block << ", threads " << threads);
            EXPECT_EQ(fast(text, block, threads), expected);
        }
    }
}

TEST(TextCounter, AStreamCountsAsTheSameBytesInMemory) {
    // A pipe fed a few bytes at a time, so reads come short and a UTF-8
    // apostrophe is cut by a block as often as not; a regular file is
    // counted from where its reader stopped.
    const QByteArray text =
        "The cat's don\xE2\x80\x99t it\xE2\x80\x99s a\x00"
        "b \x92x don\x92t cat \xE2\x80";
    const Listing expected = reference(text);
    for (qsizetype block = 1; block <= text.size() + 1; ++block) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::thread writer([&text, fd = ends[1]] {
            for (qsizetype at = 0; at < text.size(); at += 3)
                EXPECT_GT(::write(fd, text.constData() + at, std::size_t(std::min<qsizetype>(3, text.size() - at))), 0);
            ::close(fd);
        });
        CountOptions options;
        options.blockSize = block;
        const Result<WordRanking> r =
            TextCounter(options).countInput(*DiskCalls::shared(), ends[0], QStringLiteral("pipe"), nullptr);
        writer.join();
        ::close(ends[0]);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(listing(*r), expected) << "block " << block;
    }

    TempDrive drive;
    drive.write(drive.host(QStringLiteral("C:\\t.txt")), text);
    const int fd = ::open(QFile::encodeName(drive.host(QStringLiteral("C:\\t.txt"))).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 10, SEEK_SET), 10);
    const Result<WordRanking> r = TextCounter().countInput(*DiskCalls::shared(), fd, QStringLiteral("t.txt"), nullptr);
    ::close(fd);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(listing(*r), reference(text.mid(10)));
}

TEST(TextCounter, TypographicApostropheIsTheApostrophe) {
    // "don’t" in code page 1251 (0x92) and in UTF-8 (E2 80 99) is "don't";
    // the UTF-8 "В" (D0 92) joins nothing, and a lone E2 stays skipped.
    struct Case {
        const char* name;
        QByteArray text;
        QStringList items;
        qint64 total;
    };
    const Case cases[] = {
        {"cp1251", "don\x92t don't", {QStringLiteral("don't:2")}, 2},
        {"utf8", "don\xE2\x80\x99t it\xE2\x80\x99s don't", {QStringLiteral("don't:2"), QStringLiteral("it's:1")}, 3},
        {"utf8 cyrillic", "\xD0\x92\xD1\x8B it \xD0\x92it", {QStringLiteral("it:2")}, 2},
        {"lone lead byte", "it\xE2s its", {QStringLiteral("its:2")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (qsizetype block : {qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(1) << 18}) {
            const Listing l = fast(c.text, block, 1);
            EXPECT_EQ(l.items, c.items) << "block " << block;
            EXPECT_EQ(l.total, c.total) << "block " << block;
        }
    }
}

TEST(TextCounter, ApostrophesAcrossChunkAndPieceEdgesWithEitherClassifier) {
    // Bytes are classified 64 at a time and a chunk with a byte from 0x80 up
    // has its typographic apostrophes mapped on the way: each form put at
    // every offset around the first chunk edges, counted in whole blocks,
    // in blocks that cut it, on two threads (a piece ends at a separator
    // right after it), with AVX2 and with SSE2.
    const QByteArray forms[] = {"\x92", "\x92\x92", "\xE2\x80\x99", "\xD0\x92", "\xE2\x80", "\xE9\x92"};
    for (bool wide : {true, false}) {
        allowWideClassifier(wide);
        for (const QByteArray& form : forms) {
            for (qsizetype at = 56; at <= 72; ++at) {
                QByteArray text = QByteArray(at - 3, 'a') + " do" + form + "t x" + form + " " + form + "s ";
                text += QByteArray(100, 'b') + "\n" + form + "it don" + form;
                const Listing expected = reference(text);
                for (qsizetype block : {qsizetype(64), qsizetype(67), qsizetype(1) << 18}) {
                    for (int threads : {1, 2}) {
                        SCOPED_TRACE(testing::Message()
                                     << "wide " << wide << ", form " << form.toHex().constData() << ", at " << at
                                     << ", block " << block << ", threads " << threads);
                        ASSERT_EQ(fast(text, block, threads), expected);
                    }
                }
            }
        }
    }
    allowWideClassifier(true);
}

TEST(TextCounter, AgreesWithTheReferenceOnRandomTexts) {
    // Short words, and words around and above eight letters that differ in
    // one letter or only in letter case; the texts with known words draw
    // from all of them, the others leave out those marked.
    const struct {
        const char* text;
        bool knownTextsOnly;
    } words[] = {
        {"the", false},
        {"The", false},
        {"THE", false},
        {"a", false},
        {"A", false},
        {"cat", false},
        {"Cat", false},
        {"don't", false},
        {"'tis", false},
        {"x", false},
        {"of", false},
        {"Of", true},
        {"dog", false},
        {"it's", false},
        {"z", false},
        {"zz", false},
        {"q'", false},
        {"Known", true},
        {"known", true},
        {"abcdefgh", false},
        {"ABCDEFGH", false},
        {"abcdefgi", false},
        {"abcdefghi", false},
        {"abcdefghI", false},
        {"bbcdefghi", true},
        {"abcdefghijklmnopq", false},
        {"abcdefghijklmnopQ", false},
        {"abcdefghijklmnopr", true},
        {"Internationalization", false},
        {"internationalisation", false},
        {"INTERNATIONALIZATION", true},
    };
    std::vector<QByteArray> vocabulary;
    std::vector<QByteArray> knownVocabulary;
    for (const auto& w : words) {
        knownVocabulary.emplace_back(w.text);
        if (!w.knownTextsOnly)
            vocabulary.emplace_back(w.text);
    }
    // The texts with known words take the first nine noises and five separators.
    const QByteArray noise[] = {"1",       "-", "\t", ",",    QByteArray(1, '\0'), "\xE9",     ".",
                                "\"",      "9", "--", "\x92", "\xE2\x80\x99",      "\xD0\x92", "\xE2",
                                "\xE2\x80"};
    const QByteArray separators[] = {" ", "\r\n", "\n", "  ", "\r", ". "};
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        const QByteArray text = randomText(rng, {vocabulary, noise, separators, 600, 4, 10});
        const qsizetype block = std::uniform_int_distribution<qsizetype>(1, 300)(rng);
        const int threads = std::uniform_int_distribution<int>(1, 4)(rng);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", block " << block << ", threads " << threads);
        EXPECT_EQ(fast(text, block, threads), reference(text));
    }
    // Blocks of a kilobyte and more: the runs are listed some chunks at a
    // time, so a run, a join or the skipped bytes before one cross those
    // edges too.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        const QByteArray text = randomText(rng, {vocabulary, noise, separators, 8000, 3, 6});
        for (qsizetype block : {qsizetype(1000), qsizetype(1024), qsizetype(2500), qsizetype(1) << 18}) {
            SCOPED_TRACE(testing::Message() << "long text, seed " << seed << ", block " << block);
            EXPECT_EQ(fast(text, block, 1), reference(text));
        }
    }

    // Known words left out, in letter case as listed, and the list item
    // texts whole (filler, count and share).
    KnownIndex known;
    known.clear(100);
    for (const char* k : {"the", "Cat", "zz", "known", "it's", "abcdefghI", "Internationalization"})
        known.add(QString::fromLatin1(k));
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const QByteArray text =
            randomText(rng, {knownVocabulary, std::span(noise).first(9), std::span(separators).first(5), 400, 5, 0});
        const qsizetype block = std::uniform_int_distribution<qsizetype>(1, 300)(rng);
        const int threads = std::uniform_int_distribution<int>(1, 4)(rng);
        for (const auto& [b, t] : {std::pair(qsizetype(1) << 18, 0), std::pair(block, threads)}) {
            SCOPED_TRACE(testing::Message() << "known words, seed " << seed << ", block " << b << ", threads " << t);
            const CountResult expected = referenceCount(text, known);
            CountOptions options;
            options.blockSize = b;
            options.threads = t;
            const Result<WordRanking> r = TextCounter(options).countBytes(text, &known);
            ASSERT_TRUE(r.ok());
            const CountResult actual = wordCount::resultOf(*r);
            EXPECT_EQ(actual.items, expected.items);
            EXPECT_EQ(actual.total, expected.total);
            EXPECT_EQ(actual.distinct, expected.distinct);
        }
    }
}

TEST(TextCounter, WordEndsAtEveryOffsetAroundChunkAndSegmentEdges) {
    // A word whose end, and the bytes after it, fall at each offset around
    // the first chunk edge (64) and an edge of the listing of runs (1024):
    // a separator ends it, punctuation and a separator end it, skipped bytes
    // join it to the next run, or skipped bytes stretch over the edge first.
    const QByteArray tails[] = {" ", ", ", "-known ", "--", "-\n", ",", "'s ", "\x92s\n", "1\t2"};
    QByteArray filler;
    while (filler.size() < 1100)
        filler += "ab Cd ";
    for (const QByteArray& tail : tails) {
        for (qsizetype edge : {qsizetype(64), qsizetype(1024)}) {
            for (qsizetype at = edge - 8; at <= edge + 3; ++at) {
                const QByteArray text =
                    filler.left(at - 4) + " wrd" + tail + "--" + "wrd" + tail + "abcdefghijklmnopqr" + tail;
                const Listing expected = reference(text);
                for (qsizetype block : {qsizetype(1) << 18, at + 1, edge}) {
                    SCOPED_TRACE(testing::Message()
                                 << "tail " << tail.toHex().constData() << ", word end " << at << ", block " << block);
                    ASSERT_EQ(fast(text, block, 1), expected);
                }
            }
        }
    }
}

TEST(TextCounter, PiecesMergeWithFirstSpellingsAndTiesOfTheWholeText) {
    // The second half holds more occurrences of every word in other
    // spellings, and words of its own: the list must still be ranked and
    // spelled as one pass from the start would.
    QByteArray text = "Alpha beta Gamma delta ";
    for (int i = 0; i < 50; ++i)
        text += "GAMMA ALPHA BETA epsilon Zeta ";
    text += "Delta";
    const Listing expected = reference(text);
    ASSERT_EQ(expected.items.mid(0, 3), QStringList({"Alpha:51", "beta:51", "Gamma:51"}));
    for (int threads = 2; threads <= 8; ++threads) {
        for (qsizetype block : {1, 7, 64, 1000}) {
            SCOPED_TRACE(testing::Message() << "block " << block << ", threads " << threads);
            EXPECT_EQ(fast(text, block, threads), expected);
        }
    }
    // A text without any separator is one word, however it is cut.
    const QByteArray oneWord = QByteArray(5000, 'q') + "-" + QByteArray(5000, 'Q');
    for (int threads : {1, 2, 4})
        EXPECT_EQ(fast(oneWord, 333, threads), reference(oneWord));
}

// Small counts are ranked by buckets, counts far above the number of words
// by a sort: both keep ties in order of first occurrence.
TEST(WordRanking, CountsOfEveryRangeRankWithTiesInTextOrder) {
    for (int high : {3, 1200, 5000}) {
        QByteArray text;
        for (int i = 0; i < high; ++i)
            text += "b a c ";
        text += "d b c e a D f ";
        // Two hundred more words, of counts 1 to 3, in no order of count.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 200; ++i) {
                if (round < 1 + (i * 7) % 3)
                    text += "w" + QByteArray(1, char('a' + i % 26)) + QByteArray(1, char('a' + i / 26)) + " ";
            }
        }
        SCOPED_TRACE(testing::Message() << "highest count " << high);
        EXPECT_EQ(fast(text, qsizetype(1) << 18, 1), reference(text));
    }
}

TEST(WordRanking, RankAgainFollowsTheKnownWordsOfNow) {
    // "The" known at the count; then "cat" marked and the known words reset,
    // without counting again: the list and the known running words follow.
    KnownIndex known;
    known.clear(100);
    known.add(QStringLiteral("The"));
    Result<WordRanking> counted = TextCounter().countBytes("The cat saw the cat 'x dog The\r\n", &known);
    ASSERT_TRUE(counted.ok());
    WordRanking& r = *counted;
    EXPECT_EQ(listing(r).items, QStringList({"cat:2", "saw:1", "dog:1"}));
    EXPECT_EQ(r.knownWords(), 3);

    known.add(QStringLiteral("cat"));
    r.rank(&known);
    EXPECT_EQ(listing(r).items, QStringList({"saw:1", "dog:1"}));
    EXPECT_EQ(r.knownWords(), 5);

    known.clear(1);
    r.rank(&known);
    EXPECT_EQ(listing(r).items, QStringList({"The:3", "cat:2", "saw:1", "dog:1"}));  // "'x" never listed
    EXPECT_EQ(r.knownWords(), 0);
    EXPECT_EQ(r.total(), 8);
    EXPECT_EQ(r.distinct(), 5);
}

TEST(WordTally, CountsAboveThirtyTwoBitsStayExactThroughMerges) {
    // Words are read sixteen bytes at a time: give them room.
    auto padded = [](const char* w) { return std::string(w) + std::string(16, '\0'); };
    const std::string the = padded("the"), The = padded("The"), longWord = padded("Internationalization");
    WordTally first;
    first.add(the.data(), 3, 3'000'000'000);
    first.add(longWord.data(), 20, qint64(1) << 40);
    WordTally second;
    second.add(The.data(), 3, 5'000'000'001);
    second.add(longWord.data(), 20, 1);
    second.add(padded("new").data(), 3, 4'294'967'297);
    first.merge(second);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first.spelling(0), QByteArrayView("the"));
    EXPECT_EQ(first.count(0), 8'000'000'001);
    EXPECT_EQ(first.count(1), (qint64(1) << 40) + 1);
    EXPECT_EQ(first.spelling(2), QByteArrayView("new"));
    EXPECT_EQ(first.counts(), (std::vector<qint64>{8'000'000'001, (qint64(1) << 40) + 1, 4'294'967'297}));
}

TEST(WordTally, ManyDistinctWordsSurviveGrowth) {
    WordTally tally;
    std::vector<std::string> words;
    for (int i = 0; i < 100000; ++i) {
        std::string w;
        for (int n = i; n > 0 || w.empty(); n /= 26)
            w += char('a' + n % 26);
        if (i % 3 == 0)
            w += "abcdefghij";  // a long one
        words.push_back(w);
    }
    for (int round = 0; round < 2; ++round) {
        for (const std::string& w : words) {
            const std::string p = w + std::string(16, '\0');
            tally.add(p.data(), qsizetype(w.size()));
        }
    }
    ASSERT_EQ(tally.size(), words.size());
    const std::vector<qint64> counts = tally.counts();
    for (std::size_t i = 0; i < words.size(); i += 997) {
        EXPECT_EQ(tally.spelling(i), QByteArrayView(words[i].data(), qsizetype(words[i].size())));
        EXPECT_EQ(counts[i], 2);
        EXPECT_EQ(tally.count(i), 2);
    }
}

TEST(TextCounter, ProgressRisesToTheSizeAndCancelStops) {
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "word" + QByteArray::number(i % 7) + " ";  // "word" with a skipped digit
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        std::vector<qint64> seen;
        CountOptions options;
        options.blockSize = 4096;
        options.threads = threads;
        options.progress = [&](qint64 done, qint64 total) {
            EXPECT_EQ(total, text.size());
            seen.push_back(done);
        };
        const Result<WordRanking> r = TextCounter(options).countBytes(text, nullptr);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->total(), 20000);
        ASSERT_GE(seen.size(), std::size_t(text.size() / 4096 / threads));
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(seen.back(), text.size());

        // Cancelled after the third block: the count stops there.
        std::atomic<bool> cancel{false};
        int calls = 0;
        options.cancel = &cancel;
        options.progress = [&](qint64, qint64) {
            if (++calls == 3)
                cancel = true;
        };
        const Result<WordRanking> stopped = TextCounter(options).countBytes(text, nullptr);
        EXPECT_FALSE(stopped.ok());
        EXPECT_TRUE(stopped.cancelled());
        EXPECT_TRUE(stopped.message().isEmpty());
        EXPECT_EQ(calls, 3);
    }
}

TEST(TextCounter, CountsAFileInPiecesAndRefusesWhatIsNotARegularFile) {
    TempDrive drive;
    QByteArray text;
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        text += QByteArray(1 + int(rng() % 9), char('a' + rng() % 3));
        text += (rng() % 5 == 0) ? "-" : " ";
    }
    drive.write(drive.host(QStringLiteral("C:\\t.txt")), text);
    CountOptions options;
    options.blockSize = 1000;
    options.threads = 2;
    const Result<WordRanking> r = TextCounter(options).countFile(drive.fs, QStringLiteral("C:\\t.txt"), nullptr);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(listing(*r), reference(text));

    const QString fifo = drive.host(QStringLiteral("C:\\pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {QStringLiteral("C:\\pipe"), QStringLiteral("C:\\missing.txt")}) {
        const Result<WordRanking> refused = TextCounter().countFile(drive.fs, path, nullptr);
        EXPECT_FALSE(refused.ok() || refused.cancelled()) << path.toStdString();
        EXPECT_TRUE(refused.message().contains(path)) << refused.message().toStdString();
    }
}

}  // namespace
}  // namespace quill
