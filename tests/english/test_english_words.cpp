// The English word rule and letter case: the words a text is cut into, the
// spelling the list shows, the known test across letter case, and the
// streamed, threaded count giving what one pass gives wherever the blocks
// and the pieces are cut.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "english/EnglishWords.h"
#include "frequency/KnownIndex.h"
#include "frequency/TextCount.h"

namespace quill {
namespace {

// Collects the words and their letter cases, as "word" or "Word^" (a
// capital inside a sentence) or "Word|" (a capital at a sentence start).
class Collect : public EnglishWordSink {
public:
    void takeWords(const char* const* words, const qsizetype* lengths, const LetterCase* cases,
                   std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) {
            std::string w(words[i], std::size_t(lengths[i]));
            if (cases[i] == LetterCase::CapitalInside)
                w += '^';
            else if (cases[i] == LetterCase::CapitalAtStart)
                w += '|';
            got.push_back(w);
        }
    }
    std::vector<std::string> got;
};

// The words of `text` read in blocks of `block` bytes (each block copied
// into a buffer of its own with garbage after it, as the counter's buffer
// holds old bytes).
std::string wordsOf(const std::string& text, std::size_t block = 1 << 20) {
    Collect sink;
    EnglishWordReader reader(sink);
    for (std::size_t at = 0; at < text.size(); at += block) {
        const std::size_t n = std::min(block, text.size() - at);
        std::string buffer = text.substr(at, n) + std::string(64, 'x');
        reader.feed(buffer.data(), qsizetype(n));
    }
    reader.finish();
    std::string out;
    for (const std::string& w : sink.got)
        out += (out.empty() ? "" : " ") + w;
    EXPECT_EQ(reader.total(), qint64(sink.got.size()));
    return out;
}

struct Case {
    const char* name;
    std::string text;
    const char* words;
};

TEST(EnglishWords, CutsTextIntoWordsAndMarksLetterCase) {
    const std::vector<Case> cases = {
        {"tab and dash", "He paused\xE2\x80\x94then left.\tShe smiled", "He| paused then left She| smiled"},
        {"ellipsis and slash",
         "on the mat\xE2\x80\xA6"
         "and/or",
         "on the mat and or"},
        {"quotes around words", "He said 'Hello,' and \"bye\".", "He| said Hello^ and bye"},
        {"inner apostrophes", "don't o'clock rock'n'roll", "don't o'clock rock'n'roll"},
        {"typographic apostrophe", "don\xE2\x80\x99t", "don't"},
        {"code page 1251 apostrophe", "don\x92t", "don't"},
        {"apostrophe not between letters", "dogs' tails 'tis", "dogs tails tis"},
        {"digits end words", "x2y abc123def", "x y abc def"},
        {"hyphens end words", "well-known", "well known"},
        {"no-break space and Cyrillic",
         "a\xC2\xA0"
         "b\xD0\xB4\xD0\xB0"
         "c",
         "a b c"},
        {"line-end hyphen joins", "as-\nsigned", "assigned"},
        {"line-end hyphen with CR and indent", "as- \r\n   signed", "assigned"},
        {"line-end hyphen before a capital", "New-\nYork", "New| York^"},
        {"hyphen mid-line", "as- signed", "as signed"},
        {"hyphen before a blank line", "as-\n\nsigned", "as signed"},
        {"dots inside words", "file.txt e.g.the 3.14 Pi", "file txt e g the Pi^"},
        {"sentence ends", "a. B c! D? E", "a B| c D| E|"},
        {"a stop before a joined word starts no sentence after it", "a. don't Then as-\nsigned. Now",
         "a don't Then^ assigned Now|"},
        {"closing quote after a stop", "\"Go.\" Then", "Go| Then|"},
        {"typographic closing quote after a stop", "go.\xE2\x80\x9D Then", "go Then|"},
        {"blank line starts a sentence", "Title\n\nAlice\nBob", "Title| Alice| Bob^"},
        {"line break alone starts none", "one\nTwo", "one Two^"},
        {"all capitals", "the NASA team", "the NASA^ team"},
        {"text start", "  London", "London|"},
    };
    for (bool wide : {true, false}) {
        allowWideEnglishClassifier(wide);
        for (const Case& c : cases) {
            EXPECT_EQ(wordsOf(c.text), c.words) << c.name << (wide ? "" : ", SSE2");
            // Cut at every place: the same words.
            for (std::size_t block = 1; block < 8; ++block)
                EXPECT_EQ(wordsOf(c.text, block), c.words) << c.name << ", blocks of " << block;
        }
    }
    allowWideEnglishClassifier(true);
}

// Sentence starts are read 64 bytes at a time: a gap reads the same
// wherever the border between two such stretches falls in it, inside one
// block and between blocks.
TEST(EnglishWords, SentenceStartsReadTheSameAcrossEvery64ByteBorder) {
    const struct {
        const char* gap;
        bool starts;
    } gaps[] = {
        {". ", true},
        {".\" ", true},
        {".\xE2\x80\x9D\n", true},
        {"!) ", true},
        {"?]\t", true},
        {"\n\n", true},
        {"\n \t\r\n", true},
        {". 5 ", true},
        {".", false},
        {"\n", false},
        {", ", false},
        {".5 ", false},
        {"\n-\n", false},
        {".-", false},
        {"\n.\n", true},
        {"\n\xC2\xA0\n", false},
        {"\n\xA0\n", true},
    };
    for (bool wide : {true, false}) {
        allowWideEnglishClassifier(wide);
        for (const auto& g : gaps) {
            const std::string expected = std::string("w end Next") + (g.starts ? "|" : "^");
            for (int at = 52; at < 68; ++at) {
                std::string text = std::string(std::size_t(at), ' ') + "end";
                text = (text + g.gap + "Next").insert(0, 1, 'w');
                const char* with = wide ? "" : ", SSE2";
                EXPECT_EQ(wordsOf(text), expected) << '"' << g.gap << "\" at " << at << with;
                EXPECT_EQ(wordsOf(text, 64), expected) << '"' << g.gap << "\" at " << at << ", blocks of 64" << with;
            }
        }
    }
    allowWideEnglishClassifier(true);
}

// "word:count" in list order.
std::string listing(const WordRanking& r) {
    std::string out;
    for (qsizetype i = 0; i < r.size(); ++i) {
        if (i)
            out += ' ';
        out.append(r.word(i).data(), std::size_t(r.word(i).size()));
        out += ':';
        out += std::to_string(r.count(i));
    }
    return out;
}

WordRanking countEnglish(const QByteArray& text, const KnownIndex* known = nullptr, qsizetype block = 1 << 18,
                         int threads = 1) {
    CountOptions options;
    options.english = true;
    options.blockSize = block;
    options.threads = threads;
    options.minParallelBytes = 0;
    Result<WordRanking> r = TextCounter(options).countBytes(text, known);
    EXPECT_TRUE(r.ok());
    return r ? std::move(r).value() : WordRanking();
}

TEST(EnglishWords, ListShowsLowerCaseUnlessAlwaysCapitalInsideASentence) {
    const struct {
        const char* name;
        const char* text;
        const char* list;
    } cases[] = {
        {"mixed case is one word in lower case", "The the THE", "the:3"},
        {"first spelling does not decide", "THE cat. the", "the:2 cat:1"},
        {"a name inside a sentence keeps its capital", "we met Alice. Alice smiled. Then Alice left.",
         "Alice:3 we:1 met:1 smiled:1 then:1 left:1"},
        {"a capital only at a sentence start is not a name", "I think. I do", "i:2 think:1 do:1"},
        {"capital only at sentence starts is lower case", "Then we went. Then we ran.", "then:2 we:2 went:1 ran:1"},
        {"one lower-case use lowers it", "we saw London. Mind the london fog",
         "london:2 we:1 saw:1 mind:1 the:1 fog:1"},
        {"spelling of the first capital inside", "NASA said. Then Nasa and NASA", "Nasa:3 said:1 then:1 and:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(countEnglish(c.text)), c.list) << c.name;
}

TEST(EnglishWords, KnownWordsMatchWhateverTheirLetterCase) {
    KnownIndex known;
    known.clear(100);
    known.add(QByteArrayView("The"));
    known.add(QByteArrayView("london"));
    const WordRanking r = countEnglish("the cat. The THE cat in London", &known);
    EXPECT_EQ(listing(r), "cat:2 in:1");
    EXPECT_EQ(r.knownWords(), 4);
    EXPECT_TRUE(known.containsAnyCase("THE"));
    EXPECT_TRUE(known.containsAnyCase("London"));
    EXPECT_FALSE(known.containsAnyCase("them"));
    EXPECT_FALSE(known.containsAnyCase("th"));
    // The exact test is unchanged.
    EXPECT_TRUE(known.contains(QByteArrayView("The")));
    EXPECT_FALSE(known.contains(QByteArrayView("the")));
}

// A text of every hard case, in random order: whatever the blocks and the
// threads, the count is that of one pass over the whole.
TEST(EnglishWords, BlocksAndThreadsCountAsOnePass) {
    const char* pieces[] = {"don't ",       "as-\n",        "signed ", "Alice ", "the ",  "The ", ". ",   "\n\n",
                            "\xE2\x80\x99", "\xE2\x80\x94", "o'",      "clock",  "NASA ", "-",    "\r\n", "! ",
                            "\"",           "London",       " ",       "x2y",    "\xE2",  "\x80", "'",    "?\n",
                            "  ",           "Then "};
    std::mt19937 random(7);
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text += pieces[random() % (sizeof pieces / sizeof *pieces)];
    // A long stretch with no place to cut: the pieces whose borders fall in
    // it start at the same cut after it.
    text += QByteArray("then Alice went on ").repeated(600) + ". " + text;
    const WordRanking whole = countEnglish(text);
    const std::string expected = listing(whole);
    ASSERT_GT(whole.total(), 1000);
    for (qsizetype block : {1, 2, 3, 5, 7, 64, 1000}) {
        for (int threads : {1, 2, 3, 5, 9}) {
            const WordRanking r = countEnglish(text, nullptr, block, threads);
            EXPECT_EQ(listing(r), expected) << "blocks of " << block << ", threads " << threads;
            EXPECT_EQ(r.total(), whole.total());
            EXPECT_EQ(r.distinct(), whole.distinct());
        }
    }
}

TEST(EnglishWords, CutPointsAreAfterSentenceEndsAndBlankLines) {
    EXPECT_EQ(EnglishWordReader::cutPoint("ab. cd", 6, 0), 4);
    EXPECT_EQ(EnglishWordReader::cutPoint("ab\n\ncd", 6, 0), 4);
    EXPECT_EQ(EnglishWordReader::cutPoint("\ncd", 3, '\n'), 1);
    EXPECT_EQ(EnglishWordReader::cutPoint(" cd", 3, '?'), 1);
    EXPECT_EQ(EnglishWordReader::cutPoint("a.b c-\nd", 8, 0), -1);
}

}  // namespace
}  // namespace quill
