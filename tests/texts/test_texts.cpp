// The readers of texts/: each format's text against the source it was made
// from, the structure a reader keeps (reading order, notes, cues, entities,
// paragraph breaks), and the hostile files each one refuses.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "frequency/StudyCards.h"
#include "frequency/TextSource.h"
#include "frequency/WordCount.h"
#include "tests/support/CliRun.h"
#include "tests/texts/BookFixtures.h"
#include "tests/texts/HandMadeEpub.h"
#include "tests/texts/ZipWriter.h"
#include "texts/BookText.h"
#include "texts/ModuleImage.h"
#include "texts/Readers.h"

using namespace quill;
using namespace quill::test;

namespace {

QString dataFile(const char* name) {
    return QStringLiteral(QUILL_TEXTS_DATA "/") + QLatin1String(name);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Extraction {
    ExtractStatus status = ExtractStatus::Failed;
    TextFormat format = TextFormat::Plain;
    QByteArray text;
    QString error;
};

// Recognises the file by its content and extracts its text.
Extraction extract(const QString& path, const ExtractOptions& options = {}) {
    Extraction e;
    const Result<TextFormat> format = recogniseText(path, path);
    if (!format) {
        e.error = format.message();
        return e;
    }
    e.format = *format;
    if (e.format == TextFormat::Plain)
        return e;
    Result<QByteArray> text = extractText(path, path, e.format, options);
    e.status = text ? ExtractStatus::Done : text.cancelled() ? ExtractStatus::Cancelled : ExtractStatus::Failed;
    e.error = text.message();
    if (text)
        e.text = std::move(text).value();
    return e;
}

// The list items and the number of words of a text, as the word list shows them.
CountResult counted(const QByteArray& text) {
    const Result<WordRanking> ranking = TextCounter(CountOptions{}).countBytes(text, nullptr);
    EXPECT_TRUE(ranking.ok());
    return ranking ? wordCount::resultOf(*ranking) : CountResult();
}

// ---- Each format made from one source: the same words, the same list.

class MadeBook : public ::testing::TestWithParam<const char*> {};

TEST_P(MadeBook, HasTheWordsAndTheListOfItsSource) {
    const QString format = QString::fromLatin1(GetParam());
    QTemporaryDir dir;
    const BookSource src = makeBookSource();
    ASSERT_FALSE(src.plain.isEmpty()) << "no source text on this machine";
    const QString made = makeBook(src, dir.path(), format);
    ASSERT_FALSE(made.isEmpty()) << "the tool did not write " << format.toStdString();
    // Recognised by content: the copy has no extension.
    const QString book = dir.path() + QStringLiteral("/no-extension");
    ASSERT_TRUE(QFile::copy(made, book));
    const Extraction e = extract(book);
    ASSERT_EQ(e.status, ExtractStatus::Done) << e.error.toStdString();

    const CountResult expected = counted(format == QLatin1String("pdf") ? src.plainNoNote : src.plain);
    const CountResult got = counted(e.text);
    ASSERT_GT(expected.total, 2000);
    EXPECT_LE(std::abs(got.total - expected.total), expected.total / 200)
        << got.total << " words against " << expected.total;
    EXPECT_EQ(got.items.join(u'|').toStdString(), expected.items.join(u'|').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Formats, MadeBook, ::testing::Values("epub", "fb2", "html", "docx", "odt", "pdf"),
                         [](const auto& info) { return std::string(info.param); });

TEST(MadeBook, Fb2InAZipIsReadLikeTheFb2) {
    QTemporaryDir dir;
    const BookSource src = makeBookSource(12);
    const QString fb2 = makeBook(src, dir.path(), QStringLiteral("fb2"));
    ASSERT_FALSE(fb2.isEmpty());
    QFile f(fb2);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString zipped = dir.path() + QStringLiteral("/book.fb2.zip");
    ASSERT_TRUE(writeZip(zipped, {{QStringLiteral("book.fb2"), f.readAll()}}));
    const Extraction plainFb2 = extract(fb2);
    const Extraction e = extract(zipped);
    ASSERT_EQ(e.status, ExtractStatus::Done) << e.error.toStdString();
    EXPECT_EQ(e.format, TextFormat::Fb2Zip);
    EXPECT_EQ(e.text, plainFb2.text);
}

// ---- What a reader keeps of a book's structure.

TEST(BookStructure, EpubChaptersInSpineOrderWithoutContentsScriptsOrCover) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hand.epub");
    ASSERT_TRUE(writeZip(path, handMadeEpub()));
    const Extraction e = extract(path);
    ASSERT_EQ(e.status, ExtractStatus::Done) << e.error.toStdString();
    EXPECT_EQ(e.format, TextFormat::Epub);
    EXPECT_EQ(e.text.toStdString(),
              "First part\n\nThe quick fox runs\n\nThen it stops.\n\nSecond part\n\n"
              "Café owners don’t sleep & smile.\n");
}

TEST(BookStructure, Fb2NotesComeAfterTheMainBody) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/notes.fb2");
    ASSERT_TRUE(writeFile(
        path,
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
        "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" xmlns:l=\"http://www.w3.org/1999/xlink\">"
        "<description><title-info><book-title>Metadata title</book-title></title-info></description>"
        "<body name=\"notes\"><section id=\"n1\"><title><p>1</p></title><p>The note text.</p></section></body>"
        "<body><title><p>Book title</p></title><section><p>Main text<a l:href=\"#n1\" type=\"note\">[1]</a> "
        "here.</p><empty-line/><poem><stanza><v>Line one</v><v>Line two</v></stanza></poem></section></body>"
        "<binary id=\"i\" content-type=\"image/png\">QUJDREVGRw==</binary></FictionBook>"));
    const Extraction e = extract(path);
    ASSERT_EQ(e.status, ExtractStatus::Done) << e.error.toStdString();
    EXPECT_EQ(e.text.toStdString(),
              "Book title\n\nMain text[1] here.\n\nLine one\n\nLine two\n\n1\n\nThe note text.\n");
}

TEST(BookStructure, SubtitlesGiveTheCueTextOnly) {
    struct Case {
        const char* file;
        TextFormat format;
        const char* text;
    };
    const Case cases[] = {
        {"cues.srt", TextFormat::Srt,
         "Where are you going?\n\nI am going home\nright now\n\nTom & Jerry\n\nLast one\n"},
        {"cues.vtt", TextFormat::Vtt, "We are in New York City\n\nWhere we live & work\n\nReally?\n"},
        {"page.html", TextFormat::Html,
         "Chapter one\n\nThe quick brown fox jumps.\n\nCafé owners don’t sleep & smile.\nA new line\n\n"
         "First item\n\nSecond item\n\nline one\nline two\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Extraction e = extract(dataFile(c.file));
        ASSERT_EQ(e.status, ExtractStatus::Done) << e.error.toStdString();
        EXPECT_EQ(e.format, c.format);
        EXPECT_EQ(e.text.toStdString(), std::string(c.text));
    }
}

TEST(BookStructure, WordsNeverJoinAcrossBreaksAndSentencesEndWithParagraphs) {
    const Extraction e = extract(dataFile("page.html"));
    ASSERT_EQ(e.status, ExtractStatus::Done);
    // "one" of the heading and "The" of the paragraph stay two words; the
    // non-breaking space separates "Café" and "owners".
    const CountResult list = counted(e.text);
    QStringList words;
    for (const QString& item : list.items)
        words.append(itemWord(item));
    EXPECT_TRUE(words.contains(QStringLiteral("owners")));
    EXPECT_TRUE(words.contains(QStringLiteral("don't")));
    EXPECT_FALSE(words.contains(QStringLiteral("oneThe")));
    EXPECT_FALSE(words.contains(QStringLiteral("smileA")));

    const QString text = QString::fromUtf8(e.text);
    const std::vector<SentenceHit> hits =
        firstSentences(text, {{QStringLiteral("quick")}, {QStringLiteral("Chapter")}, {QStringLiteral("First")}});
    EXPECT_EQ(hits[0].text.toStdString(), "The quick brown fox jumps.");  // across the <i> tag
    EXPECT_EQ(hits[1].text.toStdString(), "Chapter one");                 // the heading ends at its paragraph
    EXPECT_EQ(hits[2].text.toStdString(), "First item");
}

TEST(BookStructure, AFifoNamedAsABookIsLeftToThePlainCount) {
    QTemporaryDir dir;
    const QString fifo = dir.path() + QStringLiteral("/pipe.epub");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const Result<TextFormat> format = recogniseText(fifo, fifo);  // returns at once, no writer needed
    ASSERT_TRUE(format.ok());
    EXPECT_EQ(*format, TextFormat::Plain);
}

TEST(BookStructure, ATextFileStaysPlainWhateverItHolds) {
    QTemporaryDir dir;
    const QString txt = dir.path() + QStringLiteral("/page.txt");
    QFile::copy(dataFile("page.html"), txt);
    const Result<TextFormat> format = recogniseText(txt, txt);
    ASSERT_TRUE(format.ok());
    EXPECT_EQ(*format, TextFormat::Plain);
    const Result<std::optional<QByteArray>> book = readBook(txt, txt, CountOptions{});
    ASSERT_TRUE(book.ok());
    EXPECT_FALSE(book->has_value());
}

// ---- Hostile and broken files: a message naming the file and the reason.

struct Hostile {
    const char* name;
    QString file;  // in the temporary folder
    const char* reason;
};

QString bombEpub(const QString& folder) {
    std::vector<ZipEntry> entries = handMadeEpub();
    entries.back().bytes = QByteArray(kXhtmlHead) + "<p>" + QByteArray(qsizetype(64) << 20, ' ') + "</p></body></html>";
    const QString path = folder + QStringLiteral("/bomb.epub");
    return writeZip(path, entries) ? path : QString();
}

QString fb2With(const QString& folder, const char* name, const QByteArray& body) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    return writeFile(path, body) ? path : QString();
}

QByteArray billionLaughs() {
    QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE FictionBook [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        dtd += QStringLiteral("<!ENTITY lol%1 \"%2\">")
                   .arg(i)
                   .arg(QStringLiteral("&lol%1;").arg(i - 1).repeated(10))
                   .toLatin1();
    return dtd + "]><FictionBook><body><p>&lol9;</p></body></FictionBook>";
}

QString drmEpub(const QString& folder) {
    std::vector<ZipEntry> entries = handMadeEpub();
    entries.push_back({QStringLiteral("META-INF/encryption.xml"),
                       "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                       "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData><enc:EncryptionMethod "
                       "Algorithm=\"http://www.w3.org/2001/04/xmlenc#aes128-cbc\"/><enc:CipherData>"
                       "<enc:CipherReference URI=\"OEBPS/text/b.xhtml\"/></enc:CipherData></enc:EncryptedData>"
                       "</encryption>"});
    const QString path = folder + QStringLiteral("/drm.epub");
    return writeZip(path, entries) ? path : QString();
}

QString truncated(const QString& folder) {
    const QString whole = folder + QStringLiteral("/whole.epub");
    if (!writeZip(whole, handMadeEpub()))
        return {};
    QFile f(whole);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const QString path = folder + QStringLiteral("/cut.epub");
    return writeFile(path, bytes.left(bytes.size() / 2)) ? path : QString();
}

QString ghostscriptPdf(const QString& folder, const char* name, const QStringList& extra) {
    const QString ps = folder + QStringLiteral("/picture.ps");
    writeFile(ps, "%!PS\nnewpath 100 100 moveto 300 300 lineto stroke\nshowpage\n");
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    QStringList args = {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                        QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path};
    args << extra << ps;
    return runProgram(QStringLiteral("gs"), args).exitCode == 0 ? path : QString();
}

TEST(HostileFiles, EachGivesItsReasonAndNoText) {
    QTemporaryDir dir;
    const QString d = dir.path();
    QByteArray deep = "<?xml version=\"1.0\"?><FictionBook><body>";
    for (int i = 0; i < 100000; ++i)
        deep += "<section>";
    deep += "</body></FictionBook>";
    QByteArray deepHtml = "<!DOCTYPE html><html><body>";
    for (int i = 0; i < 100000; ++i)
        deepHtml += "<div><span>";
    const Hostile cases[] = {
        {"zip bomb", bombEpub(d), "zip-бомбу"},
        {"billion laughs", fb2With(d, "laughs.fb2", billionLaughs()), "миллиард смешков"},
        {"deep XML", fb2With(d, "deep.fb2", deep), "слишком глубоко"},
        {"deep HTML", fb2With(d, "deep.html", deepHtml), "слишком глубоко"},
        {"DRM", drmEpub(d), "DRM"},
        {"damaged zip", truncated(d), "повреждён"},
        {"not a book at all", fb2With(d, "noise.epub", QByteArray(5000, '\x01')), "повреждён"},
        {"PDF without text", ghostscriptPdf(d, "scan.pdf", {}), "нет текста"},
        {"PDF with a password", ghostscriptPdf(d, "locked.pdf", {"-sOwnerPassword=o", "-sUserPassword=u"}),
         "зашифрован"},
    };
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.name);
        ASSERT_FALSE(h.file.isEmpty());
        const Extraction e = extract(h.file);
        EXPECT_NE(e.status, ExtractStatus::Done);
        EXPECT_TRUE(e.text.isEmpty());
        EXPECT_TRUE(e.error.contains(h.file)) << e.error.toStdString();
        EXPECT_TRUE(e.error.contains(QString::fromUtf8(h.reason))) << e.error.toStdString();
    }
}

TEST(HostileFiles, AnEncryptedZipEntryIsReportedAsEncrypted) {
    QTemporaryDir dir;
    std::vector<ZipEntry> entries = handMadeEpub();
    entries.back().encrypted = true;
    const QString path = dir.path() + QStringLiteral("/locked.epub");
    if (!writeZip(path, entries))
        GTEST_SKIP() << "this libzip cannot encrypt";
    const Extraction e = extract(path);
    EXPECT_EQ(e.status, ExtractStatus::Failed);
    EXPECT_TRUE(e.error.contains(QStringLiteral("зашифрована"))) << e.error.toStdString();
}

TEST(HostileFiles, BoundsOfAnEntryAndOfTheTextHold) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hand.epub");
    ASSERT_TRUE(writeZip(path, handMadeEpub()));
    ExtractOptions small;
    small.limits.maxEntryBytes = 100;  // every chapter is larger
    Extraction e = extract(path, small);
    EXPECT_EQ(e.status, ExtractStatus::Failed);
    EXPECT_TRUE(e.error.contains(QStringLiteral("zip-бомбу"))) << e.error.toStdString();
    ExtractOptions shortText;
    shortText.limits.maxTextBytes = 20;
    e = extract(path, shortText);
    EXPECT_EQ(e.status, ExtractStatus::Failed);
    EXPECT_TRUE(e.error.contains(QStringLiteral("текст длиннее"))) << e.error.toStdString();
}

TEST(Extraction, StopsWhenCancelledAndReportsProgress) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hand.epub");
    ASSERT_TRUE(writeZip(path, handMadeEpub()));
    std::atomic<bool> cancel{false};
    ExtractOptions options;
    options.cancel = &cancel;
    std::vector<std::pair<qint64, qint64>> steps;
    options.progress = [&](qint64 done, qint64 total) {
        steps.emplace_back(done, total);
        cancel = true;  // stop after the first chapter
    };
    const Extraction e = extract(path, options);
    EXPECT_EQ(e.status, ExtractStatus::Cancelled);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], std::make_pair(qint64(1), qint64(2)));
}

// ---- The PDF reader loaded from bytes in memory, as the program carries it.

TEST(ModuleImage, ThePdfReaderFromMemoryReadsWhatTheModuleFileReads) {
    QFile module(QStringLiteral(QUILL_PDF_MODULE_PATH));
    ASSERT_TRUE(module.open(QIODevice::ReadOnly));
    const QByteArray bytes = module.readAll();
    const Result<void*> loaded =
        loadModuleFromMemory(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
    ASSERT_TRUE(loaded.ok()) << loaded.message().toStdString();
    using Reader = void (*)(const QString&, const ExtractOptions&, TextSink&, ReaderOutcome*);
    auto reader = reinterpret_cast<Reader>(dlsym(*loaded, "quillmereReadPdf"));
    ASSERT_NE(reader, nullptr);

    QTemporaryDir dir;
    const QString pdf = makeBook(makeBookSource(12), dir.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "the tool did not write a PDF";
    TextSink sink(1 << 24);
    ReaderOutcome outcome;
    reader(pdf, ExtractOptions{}, sink, &outcome);
    ASSERT_EQ(outcome.status, ExtractStatus::Done) << outcome.reason.toStdString();
    const Extraction fromFile = extract(pdf);
    ASSERT_EQ(fromFile.status, ExtractStatus::Done);
    EXPECT_EQ(sink.take(), fromFile.text);
    EXPECT_GT(fromFile.text.size(), 100);
}

TEST(ModuleImage, BytesThatAreNoModuleGiveTheLoadersReason) {
    const QByteArray junk(4096, 'x');
    const Result<void*> module =
        loadModuleFromMemory(reinterpret_cast<const unsigned char*>(junk.constData()), std::size_t(junk.size()));
    EXPECT_FALSE(module.ok());
    EXPECT_FALSE(module.message().isEmpty());
}

// ---- The companion takes the same files; "-" stays plain text.

TEST(Companion, CountsCardsAndExportsABookAndReadsStandardInputAsText) {
    QTemporaryDir folder;
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("vocE-R")), "quick\t\xE1\xFB\xF1\xF2\xF0\xFB\xE9\r\n"));
    ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("vocR-E")), "\xE1\xFB\xF1\xF2\xF0\xFB\xE9\tquick\r\n"));
    const QString book = dir.filePath(QStringLiteral("book.epub"));
    ASSERT_TRUE(writeZip(book, handMadeEpub()));

    CliRun r = runCli({QStringLiteral("count"), QStringLiteral("--dir"), folder.path(), book});
    ASSERT_EQ(r.exitCode, 0) << r.errors().toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(json.value(QStringLiteral("total")).toInt(), 16);
    EXPECT_EQ(json.value(QStringLiteral("distinct")).toInt(), 15);

    const QString cards = dir.filePath(QStringLiteral("cards.txt"));
    r = runCli({QStringLiteral("cards"), QStringLiteral("--dir"), folder.path(), book, cards});
    ASSERT_EQ(r.exitCode, 0) << r.errors().toStdString();
    QFile cardsFile(cards);
    ASSERT_TRUE(cardsFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        cardsFile.readAll().contains("quick\t\xD0\xB1\xD1\x8B\xD1\x81\xD1\x82\xD1\x80\xD1\x8B\xD0\xB9\t1\t6%\tThe "
                                     "<b>quick</b> fox runs\tquick\tquillmere "));

    const QString exported = dir.filePath(QStringLiteral("dictionary.txt"));
    r = runCli({QStringLiteral("export"), QStringLiteral("--dir"), folder.path(), book, exported});
    ASSERT_EQ(r.exitCode, 0) << r.errors().toStdString();
    QFile exportedFile(exported);
    ASSERT_TRUE(exportedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(exportedFile.readAll(), QByteArray("quick\t\xE1\xFB\xF1\xF2\xF0\xFB\xE9\r\n"));

    // The same bytes on standard input are counted as bytes, as always.
    QFile bookFile(book);
    ASSERT_TRUE(bookFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = bookFile.readAll();
    r = runCli({QStringLiteral("count"), QStringLiteral("--dir"), folder.path(), QStringLiteral("-")}, bytes);
    ASSERT_EQ(r.exitCode, 0) << r.errors().toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object().value(QStringLiteral("total")).toInt(), counted(bytes).total);

    // A damaged book: its message, exit code 1.
    const QString cut = dir.filePath(QStringLiteral("cut.epub"));
    ASSERT_TRUE(writeFile(cut, bytes.left(bytes.size() / 2)));
    r = runCli({QStringLiteral("count"), QStringLiteral("--dir"), folder.path(), cut});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors().contains(cut)) << r.errors().toStdString();
}

}  // namespace
