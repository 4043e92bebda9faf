// Study cards: the first sentence of each row's word, and the cards file.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "english/EnglishRules.h"
#include "english/HeadwordIndex.h"
#include "english/HunspellStems.h"
#include "frequency/PlainText.h"
#include "frequency/StudyCards.h"
#include "tests/frequency/LearnerFixture.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

// The sentence with its word marked, "" when none was found.
QString marked(const SentenceHit& s) {
    if (s.wordAt < 0)
        return QString();
    QString t = s.text;
    t.insert(s.wordAt + s.wordLength, QLatin1Char(']'));
    t.insert(s.wordAt, QLatin1Char('['));
    return t;
}

TEST(Sentences, FirstSentenceOfEachWordByTheCountsWordRules) {
    const QString text = QStringLiteral(
        "The first sentence starts the text. Then a word\r\n"
        "that spans lines is here!  \"Quoted?\" he asked.\n"
        "\n"
        "A paragraph without an end\n"
        "  still going\n"
        "   \t\n"
        "Tab\tjoined and well-known words; Mr. Poe met J. K. Doe, e.g. at home; the last one ends with Endword");
    const std::vector<QStringList> wanted = {
        {"THE"},            // letter case ignored; the first sentence of the text
        {"spans"},          // a sentence over two lines
        {"word"},           // only as a word of its own, not in "Endword"
        {"quoted"},         // ends at "?" before the closing quote
        {"asked"},          // what follows it is a sentence of its own
        {"going"},          // a blank line (spaces and a Tab on it) ends a sentence
        {"Tabjoined"},      // a Tab joins runs as the count does
        {"wellknown"},      // so does the hyphen
        {"endword"},        // the last sentence, ended by the end of the text
        {"zebra"},          // not in the text
        {"here", "lines"},  // a row's forms: the first that occurs
    };
    const std::vector<SentenceHit> hits = firstSentences(text, wanted);
    // Titles, initials and "e.g." end no sentence.
    const QString last =
        QStringLiteral("Tab joined and well-known words; Mr. Poe met J. K. Doe, e.g. at home; the last one ends with ");
    const QStringList expected = {
        "[The] first sentence starts the text.",
        "Then a word that [spans] lines is here!",
        "Then a [word] that spans lines is here!",
        "\"[Quoted]?\"",
        "he [asked].",
        "A paragraph without an end still [going]",
        "[Tab joined]" + last.mid(10) + "Endword",
        "Tab joined and [well-known]" + last.mid(25) + "Endword",
        last + "[Endword]",
        "",
        "Then a word that spans [lines] is here!",
    };
    ASSERT_EQ(hits.size(), std::size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(marked(hits[std::size_t(i)]).toStdString(), expected[i].toStdString()) << i;
}

TEST(Sentences, TheTypographicApostropheIsTheApostrophe) {
    const QString text = QStringLiteral("I don\u2019t know. It\u2019s late. It's early.");
    const std::vector<SentenceHit> hits = firstSentences(text, {{"don't"}, {"it's"}});
    ASSERT_EQ(hits.size(), std::size_t(2));
    EXPECT_EQ(marked(hits[0]), QStringLiteral("I [don\u2019t] know."));
    EXPECT_EQ(marked(hits[1]), QStringLiteral("[It\u2019s] late."));
}

TEST(Sentences, AVeryLongSentenceIsCutAroundTheWord) {
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("filler ");
    text += QStringLiteral("needle");
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral(" filler");
    const SentenceHit hit = firstSentences(text, {{"needle"}}).front();
    EXPECT_LE(hit.text.size(), SentenceHit::kSentenceLimit + 4);
    EXPECT_TRUE(hit.text.startsWith(QStringLiteral("… filler"))) << hit.text.toStdString();
    EXPECT_TRUE(hit.text.endsWith(QStringLiteral("filler …")));
    EXPECT_EQ(hit.text.mid(hit.wordAt, hit.wordLength), QStringLiteral("needle"));
}

// Several words of one long sentence, each cut out on its own: words at
// either end, words whose parts overlap, and a word longer than a card.  The
// expected cut is taken from the whole sentence with its white space
// collapsed, as the card shows it.
TEST(Sentences, EachWordOfALongSentenceGetsItsOwnCut) {
    QStringList words;  // the sentence's words, single spaces between them
    for (int i = 0; i < 400; ++i)
        words << QString(1 + i % 7, QLatin1Char("xyz"[i % 3]));
    const QString longWord(SentenceHit::kSentenceLimit + 50, QLatin1Char('q'));
    const QStringList needles = {"first", "near", "nearer", "middle", longWord, "last"};
    words.insert(0, needles[0]);
    words.insert(150, needles[1]);
    words.insert(152, needles[2]);
    words.insert(220, needles[3]);
    words.insert(300, needles[4]);
    words.append(needles[5]);
    // The text parts the words by runs of spaces, line breaks, Tabs and
    // other control characters (the last two end no word on their own).
    const QString whites[] = {" ", "  ", "\r\n", "\n", " \t ", "\t\x01 "};
    QString text;
    for (qsizetype i = 0; i < words.size(); ++i)
        text += (i ? whites[i % 6] : QString()) + words[i];
    const QString sentence = words.join(QLatin1Char(' '));

    std::vector<QStringList> wanted;
    for (const QString& n : needles)
        wanted.push_back({n.toUpper()});
    const std::vector<SentenceHit> hits = firstSentences(text, wanted);
    ASSERT_EQ(hits.size(), std::size_t(needles.size()));
    for (qsizetype i = 0; i < needles.size(); ++i) {
        const qsizetype a = sentence.indexOf(QLatin1Char(' ') + needles[i] + QLatin1Char(' ')) + 1;
        const qsizetype b = (i == 0                    ? 0
                             : i + 1 == needles.size() ? sentence.size() - needles[i].size()
                                                       : a) +
                            needles[i].size();
        const qsizetype at = b - needles[i].size();
        const qsizetype margin = std::max<qsizetype>(0, (SentenceHit::kSentenceLimit - needles[i].size()) / 2);
        qsizetype from = std::max<qsizetype>(0, at - margin);
        qsizetype to = std::min<qsizetype>(sentence.size(), b + margin);
        if (from > 0 && sentence.indexOf(QLatin1Char(' '), from) < at)
            from = sentence.indexOf(QLatin1Char(' '), from) + 1;
        if (to < sentence.size() && sentence.lastIndexOf(QLatin1Char(' '), to) >= b)
            to = sentence.lastIndexOf(QLatin1Char(' '), to);
        const QString expected = (from > 0 ? QStringLiteral("… ") : QString()) + sentence.mid(from, to - from) +
                                 (to < sentence.size() ? QStringLiteral(" …") : QString());
        EXPECT_EQ(hits[i].text, expected) << i;
        EXPECT_EQ(hits[i].text.mid(hits[i].wordAt, hits[i].wordLength), needles[i]) << i;
    }
}

// A file's bytes that are its characters one to one are searched in place;
// the sentences are those of the decoded text, whatever the reading.
TEST(Sentences, AFilesBytesGiveTheSentencesOfItsDecodedText) {
    QByteArray longSentence;
    for (int i = 0; i < 200; ++i)
        longSentence += "filler ";
    longSentence += "needle";
    for (int i = 0; i < 200; ++i)
        longSentence += "\r\nfiller";
    const struct {
        const char* name;
        QByteArray bytes;
        bool inPlace;
    } cases[] = {
        {"ascii", "Mr. Poe met J. K. Doe, e.g. at home. The cat ran!\r\n\r\n  Dr. Who?\" he said. don't", true},
        {"ascii long sentence", longSentence + ". A cat.", true},
        // Code page 1251: ellipsis, typographic apostrophe and quotes, letters.
        {"code page 1251",
         "\xCA\xEE\xF2 don\x92t \xE7\xED\xE0\xE5\xF2\x85 A cat\x94 ran. \xAB\xC5\xF9\xB8.\xBB Mr. cat", true},
        {"utf-8", "\xD0\x9A\xD0\xBE\xD1\x82 don\xE2\x80\x99t know\xE2\x80\xA6 A cat ran. Mr. Poe's cat", false},
        {"empty", "", true},
    };
    const std::vector<QStringList> wanted = {{"cat"}, {"don't"}, {"needle"}, {"ran"}, {"he"}, {"poe's", "mr"}, {"x"}};
    for (const auto& c : cases) {
        const SentenceText text = SentenceText::ofFileBytes(c.bytes);
        EXPECT_EQ(text.inPlace(), c.inPlace) << c.name;
        const std::vector<SentenceHit> got = text.firstSentences(wanted);
        const std::vector<SentenceHit> expected = firstSentences(decodePlainText(c.bytes), wanted);
        ASSERT_EQ(got.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(marked(got[i]).toStdString(), marked(expected[i]).toStdString()) << c.name << " row " << i;
        }
    }
}

TEST(CardsFile, FieldsStayOnOneLineAndTheWordIsBold) {
    StudyCard card;
    card.word = QStringLiteral("book");
    card.translation = QStringLiteral("n книга;\r\nтом\tII\nкнижка\r");
    card.count = 12;
    card.share = QStringLiteral("3%");
    card.sentence = {QStringLiteral("\"A <book> & more\" said she"), 4, 4};
    card.forms = QStringList{QStringLiteral("book"), QStringLiteral("<books>")};
    StudyCard bare;
    bare.word = QStringLiteral("zzz");
    bare.count = 1;
    bare.share = QStringLiteral("0%");

    const QByteArray file = studyCardsFile({card, bare}, QStringLiteral("C:\\Мои книги\\war and\tpeace.txt"));
    const QByteArray expected =
        studyCardsHeader() + QStringLiteral(
                                 "book\tn книга;<br>том&#9;II<br>книжка<br>\t12\t3%\t"
                                 "&quot;A &lt;<b>book</b>&gt; &amp; more&quot; said she\tbook, &lt;books&gt;\t"
                                 "quillmere war_and_peace.txt\n"
                                 "zzz\t\t1\t0%\t\t\tquillmere war_and_peace.txt\n")
                                 .toUtf8();
    EXPECT_EQ(file, expected);
    EXPECT_EQ(file.count('\n'), 6);
}

// The header lines of Anki's plain-text import: the separator first (the
// column names are separated by it), HTML on, seven named columns, the last
// one the tags.  Every card line has as many fields as the header names.
TEST(CardsFile, AnkiReadsTheHeaderAndTheTagsColumn) {
    const QList<QByteArray> header = studyCardsHeader().split('\n');
    ASSERT_EQ(header.size(), 5);
    EXPECT_EQ(header[0], "#separator:tab");
    EXPECT_EQ(header[1], "#html:true");
    EXPECT_EQ(QString::fromUtf8(header[2]),
              QStringLiteral("#columns:Слово\tПеревод\tСколько раз\tДоля\tПредложение\tФормы\tМетки"));
    EXPECT_EQ(header[3], "#tags column:7");
    StudyCard card;
    card.word = QStringLiteral("cat");
    const QList<QByteArray> lines = studyCardsFile({card}, QStringLiteral("/home/u/a \"b\".txt")).split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[4].split('\t').size(), 7);
    EXPECT_EQ(lines[4].split('\t').back(), "quillmere a__b_.txt");
    EXPECT_EQ(studyCardsTags(QString()), QStringLiteral("quillmere"));
}

TEST(CardsFile, ALongFieldIsWholeUtf8) {
    // Long runs are encoded in pieces; a character outside the BMP (two
    // UTF-16 units) falls across where a piece would end.
    StudyCard card;
    for (qsizetype before : {qsizetype(1) << 16, (qsizetype(1) << 16) - 1, qsizetype(3) << 16}) {
        card.word = QString(before - 1, QLatin1Char('a')) + QStringLiteral("😀ё") + QString(70000, QLatin1Char('b'));
        EXPECT_EQ(studyCardsFile({card}), studyCardsHeader() + card.word.toUtf8() + "\t\t0\t\t\t\tquillmere\n")
            << before;
    }
}

class Cards : public test::LearnerDictionary {};

TEST_F(Cards, CardsTakeTheEntryBoxTranslationAndTheShareAsListed) {
    const QString text = QStringLiteral("Books and a cat.\nThe cat ran; a book\nfell. Zork");
    const std::vector<FormGroup> rows = {
        {"cat", "cat", 2, 3, {"cat"}},
        {"books", "Books", 1, 0, {"Books"}},
        {"book", "book", 1, 7, {"book"}},
        {"zork", "Zork", 1, 9, {"Zork"}},
    };
    const std::vector<StudyCard> cards = studyCards(rows, text, 12, translation);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].translation, QStringLiteral("n кошка; \r\nn кот"));
    EXPECT_EQ(cards[0].share, QStringLiteral("17%"));                // 2 of 12 = 16.7%
    EXPECT_EQ(cards[1].translation, QStringLiteral("pl. n книга"));  // the suffix rules, as the entry box
    EXPECT_EQ(cards[3].translation, QString());                      // no entry: empty, not "Нет перевода"
    EXPECT_EQ(cards[3].share, QStringLiteral("8%"));

    QList<QByteArray> lines = studyCardsFile(cards, QStringLiteral("book.txt")).split('\n');
    ASSERT_EQ(lines.size(), 9);  // the header, four lines and the empty rest after the last LF
    lines.remove(0, 4);
    EXPECT_EQ(
        lines[0],
        QStringLiteral("cat\tn кошка; <br>n кот\t2\t17%\tBooks and a <b>cat</b>.\tcat\tquillmere book.txt").toUtf8());
    EXPECT_EQ(lines[2],
              QByteArray("book\tn \xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0\t1\t8%\tThe cat ran; a <b>book</b> "
                         "fell.\tbook\tquillmere book.txt"));
    EXPECT_EQ(lines[3], QByteArray("Zork\t\t1\t8%\t<b>Zork</b>\tZork\tquillmere book.txt"));
}

TEST_F(Cards, EnglishRowsAreTheGroupsOfTheFormsWithALongWordUncopied) {
    EnglishRules rules{std::make_shared<HunspellStems>(QString(), QString())};
    rules.sync(translation);
    const qsizetype bound = wordLengthBound(translation.table());
    const QString huge(bound + 1, QLatin1Char('a'));
    const QString other(bound + 5, QLatin1Char('b'));
    const QString lower(bound + 3, QLatin1Char('c'));
    // The cases where a long word still joins a group: it is the possessive
    // of another, or has a hyphen or apostrophe its key leaves out.
    const struct {
        const char* name;
        std::vector<RankedWord> ranked;
    } cases[] = {
        {"alone among forms",
         {{"cats", 5, 1}, {huge, 4, 0}, {"cat", 1, 3}, {other, 4, 2}, {"Books", 4, 5}, {"the", 9, 4}}},
        {"possessive of a long word", {{other, 3, 0}, {other + "'s", 2, 1}, {"cat", 2, 2}}},
        {"same letters with a hyphen", {{lower, 2, 0}, {lower.left(4) + '-' + lower.mid(4), 2, 1}}},
        {"capitals", {{huge.toUpper(), 2, 1}, {"dog", 2, 0}}},
    };
    for (const auto& c : cases) {
        const std::vector<FormGroup> expected = groupForms(c.ranked, rules);
        const std::vector<FormGroup> rows = englishCardRows(c.ranked, translation, rules);
        ASSERT_EQ(rows.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].key, expected[i].key) << c.name << " " << i;
            EXPECT_EQ(rows[i].word, expected[i].word) << c.name << " " << i;
            EXPECT_EQ(rows[i].count, expected[i].count) << c.name << " " << i;
            EXPECT_EQ(rows[i].firstSeen, expected[i].firstSeen) << c.name << " " << i;
            EXPECT_EQ(rows[i].forms, expected[i].forms) << c.name << " " << i;
        }
    }
    // A word that is a group of its own is the listed word itself, not a copy.
    const std::vector<FormGroup> rows = englishCardRows(cases[0].ranked, translation, rules);
    const auto own = std::find_if(rows.begin(), rows.end(), [&](const FormGroup& g) { return g.word == huge; });
    ASSERT_NE(own, rows.end());
    EXPECT_TRUE(own->word.isSharedWith(cases[0].ranked[1].word));
    EXPECT_TRUE(own->forms[0].isSharedWith(cases[0].ranked[1].word));
}

TEST_F(Cards, TheTextIsReadAgainAndFailuresAreNamed) {
    const std::vector<FormGroup> rows = {{"cat", "cat", 1, 0, {"cat"}}};
    drive.write(drive.host(QStringLiteral("C:\\book.txt")), "A cat.");
    const Result<std::vector<StudyCard>> cards =
        studyCardsOfTextFile(drive.fs, QStringLiteral("C:\\book.txt"), rows, 2, translation);
    ASSERT_TRUE(cards) << cards.message().toStdString();
    EXPECT_EQ(studyCardsFile(*cards, QStringLiteral("C:\\book.txt")),
              studyCardsHeader() +
                  QStringLiteral("cat\tn кошка; <br>n кот\t1\t50%\tA <b>cat</b>.\tcat\tquillmere book.txt\n").toUtf8());

    const struct {
        const char* name;
        std::vector<FormGroup> rows;
        QString path;
        QString inMessage;
    } failures[] = {
        {"no rows", {}, QStringLiteral("C:\\book.txt"), QStringLiteral("Список слов пуст")},
        {"text gone", rows, QStringLiteral("C:\\gone.txt"), QStringLiteral("«C:\\gone.txt»")},
        {"no text", rows, QString(), QStringLiteral("Не удалось снова прочитать текст")},
    };
    for (const auto& f : failures) {
        const Result<std::vector<StudyCard>> r = studyCardsOfTextFile(drive.fs, f.path, f.rows, 2, translation);
        EXPECT_FALSE(r) << f.name;
        EXPECT_TRUE(r.message().contains(f.inMessage)) << f.name << ": " << r.message().toStdString();
    }
}

// Cards whose file is a few megabytes: a word of 2^20 letters (in the word,
// sentence and forms columns), then short ones after it.
std::vector<StudyCard> largeCards() {
    StudyCard huge;
    huge.word = QString(qsizetype(1) << 20, QLatin1Char('a'));
    huge.count = 1;
    huge.share = QStringLiteral("50%");
    huge.sentence = {huge.word, 0, huge.word.size()};
    huge.forms = {huge.word};
    StudyCard cat{QStringLiteral("cat"),
                  QStringLiteral("n кошка; \r\nn кот"),
                  1,
                  QStringLiteral("50%"),
                  SentenceHit{QStringLiteral("A \"cat\" & <dog>."), 3, 3},
                  {QStringLiteral("cat")}};
    return {huge, cat};
}

TEST(CardsFile, IsWrittenAPieceAtATimeWithTheSameBytes) {
    struct Pieces : FileSink {
        bool write(QByteArrayView bytes) override {
            all += bytes;
            largest = std::max(largest, bytes.size());
            ++count;
            return true;
        }
        QByteArray all;
        qsizetype largest = 0;
        int count = 0;
    } sink;
    const std::vector<StudyCard> cards = largeCards();
    ASSERT_TRUE(writeStudyCardsFile(cards, QStringLiteral("big text.txt"), sink));
    EXPECT_EQ(sink.all, studyCardsFile(cards, QStringLiteral("big text.txt")));
    // About a megabyte a piece, never the file of over three whole.
    EXPECT_GE(sink.count, 3);
    EXPECT_LE(sink.largest, (qsizetype(1) << 20) + (qsizetype(1) << 17));
}

TEST(CardsFile, AFailedWriteLeavesTheOldFileAndNoPartOfTheNew) {
    const std::vector<StudyCard> cards = largeCards();
    for (const bool existed : {true, false}) {
        test::TempDrive drive;
        const QString path = QStringLiteral("C:\\Карточки.txt");
        if (existed)
            drive.write(drive.host(path), "old cards\n");
        // The disk fills up after a megabyte and a half: the second piece.
        drive.disk->failWritesAt(drive.host(path), (qsizetype(3) << 19));
        const Outcome written = drive.fs.replaceFile(
            path, [&](FileSink& sink) { return writeStudyCardsFile(cards, path, sink); },
            FileSystem::AtLink::ReplaceTarget);
        EXPECT_FALSE(written) << existed;
        EXPECT_TRUE(written.message().contains(QStringLiteral("«C:\\Карточки.txt»: на диске нет места")))
            << written.message().toStdString();
        EXPECT_EQ(QDir(drive.root()).entryList(QDir::Files | QDir::Hidden),
                  existed ? QStringList{QStringLiteral("Карточки.txt")} : QStringList{})
            << existed;
        if (existed) {
            EXPECT_EQ(drive.read(drive.host(path)), QByteArray("old cards\n"));
        }
    }
}

TEST(PlainText, Utf8WhenValidOtherwiseCodePage1251) {
    EXPECT_EQ(decodePlainText("\xEF\xBB\xBF\xD0\xBA\xD0\xBE\xD1\x82 cat"), QStringLiteral("кот cat"));
    EXPECT_EQ(decodePlainText("\xEA\xEE\xF2 cat"), QStringLiteral("кот cat"));
    // A sequence cut off at the end is not UTF-8 either.
    EXPECT_EQ(decodePlainText("cat \xD0"), QStringLiteral("cat Р"));
    EXPECT_EQ(decodePlainText(""), QString());
}

TEST(PlainText, AStrayByteInUtf8CostsThatByteAlone) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        // UTF-8 "don’t кот" with one byte 0xFF between: only that byte is
        // code page 1251 ("я").
        {"stray byte", "don\xE2\x80\x99t \xFF\xD0\xBA\xD0\xBE\xD1\x82", QStringLiteral("don’t якот")},
        {"stray byte after a mark", "\xEF\xBB\xBF\xD0\xBA\xD0\xBE\xD1\x82\x85 cat", QStringLiteral("кот… cat")},
        // A sequence cut short by the stray byte: its lead byte is 1251 too.
        {"cut sequence", "\xD0\xBA\xD0\xBE\xD1 \xD1\x82", QStringLiteral("коС т")},
        // Code page 1251 whose "Ч»" is valid UTF-8 by chance stays 1251.
        {"1251 with a valid pair", "\xCE\xCE\xCE \xAB\xCB\xD3\xD7\xBB", QStringLiteral("ООО «ЛУЧ»")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodePlainText(c.bytes), c.text) << c.name;
}

}  // namespace
}  // namespace quill
