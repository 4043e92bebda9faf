// A disk that fails part way through a file.  Every read goes through the
// file system's calls, so a scripted device that stops answering at half the
// file reaches the dictionary load, the count and the whole-file reads.  In
// each case the user gets a Russian message naming the file and the reason,
// and nothing of the half that was read is taken in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>

#include "dictionary/Translation.h"
#include "frequency/CountEngine.h"
#include "frequency/TextCount.h"
#include "frequency/TextSource.h"
#include "frequency/WordCount.h"
#include "platform/FileSystem.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::TempDrive;

const QString kIoError = QStringLiteral("ошибка ввода-вывода");

// An English dictionary of `lines` sorted entries "w0000<Tab>слово 0000".
QByteArray englishDictionary(int lines) {
    QByteArray bytes;
    for (int i = 0; i < lines; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(4, '0');
        bytes += "w" + n + "\t\xF1\xEB\xEE\xE2\xEE " + n + "\r\n";
    }
    return bytes;
}

TEST(FailingDevice, DictionaryReadFailingHalfwayLoadsNothingOfThatFile) {
    TempDrive d;
    const QByteArray english = englishDictionary(4000);
    d.writeProgramFile(QStringLiteral("vocE-R"), english);
    d.writeProgramFile(QStringLiteral("vocR-E"), "\xE4\xEE\xEC\thouse\r\n");
    Translation t(d.fs);
    ASSERT_TRUE(t.reload(1).isEmpty());
    ASSERT_EQ(t.VocLoaded, 4001);

    d.disk->failReadsAt(d.programFile(QStringLiteral("vocE-R")), english.size() / 2);
    const QStringList problems = t.reload(1);
    EXPECT_GT(d.disk->failures(), 0);
    ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("vocE-R")) && problems[0].contains(kIoError))
        << problems[0].toStdString();
    // Not the first half either: the table holds the other dictionary alone.
    EXPECT_EQ(t.VocLoaded, 1);
    EXPECT_EQ(t.FindTranslation(QStringLiteral("w0000")), qtText(kNoTranslation));
    EXPECT_EQ(t.FindTranslation(QStringLiteral("w3999")), qtText(kNoTranslation));
    EXPECT_EQ(t.FindTranslation(QStringLiteral("\u0434\u043E\u043C")), QStringLiteral("house"));
}

TEST(FailingDevice, CountFailingHalfwayGivesAMessageAndNoTotal) {
    TempDrive d;
    const QString path = QStringLiteral("C:\\book.txt");
    QByteArray text;
    for (int i = 0; text.size() < (1 << 20); ++i)
        text += "w" + QByteArray::number(i % 3000) + (i % 12 == 11 ? "\r\n" : " ");
    d.write(d.host(path), text);
    d.disk->failReadsAt(d.host(path), text.size() / 2);

    struct Case {
        const char* name;
        int threads;
        bool english;
    };
    for (const Case& c : {Case{"one thread", 1, false}, Case{"two threads", 2, false}, Case{"english", 2, true}}) {
        wordCount wc(d.fs);
        CountEngine engine(wc, d.fs);
        CountOptions options;
        options.threads = c.threads;
        options.minParallelBytes = 0;
        options.blockSize = 4096;
        options.english = c.english;
        const CountReport report = engine.count(CountSource::programPath(path), options);
        EXPECT_EQ(report.status, CountStatus::Failed) << c.name;
        EXPECT_TRUE(report.message().contains(path) && report.message().contains(kIoError))
            << c.name << ": " << report.message().toStdString();
        EXPECT_EQ(wc.TotalWords, 0) << c.name;
    }
}

TEST(FailingDevice, StandardInputFailingHalfwayGivesAMessageAndNoTotal) {
    // The companion's standard input is read through the file system's
    // calls too: a pipe there is streamed, a regular file read at offsets.
    QByteArray text;
    for (int i = 0; text.size() < (32 << 10); ++i)
        text += "w" + QByteArray::number(i % 300) + " ";
    const int saved = ::dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    for (const bool pipe : {true, false}) {
        TempDrive d;
        int source = -1;
        if (pipe) {
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            ASSERT_EQ(::write(ends[1], text.constData(), std::size_t(text.size())), text.size());  // within its buffer
            ::close(ends[1]);
            source = ends[0];
        } else {
            const QString path = d.host(QStringLiteral("C:\\in.txt"));
            d.write(path, text);
            source = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        }
        ASSERT_GE(source, 0);
        ASSERT_EQ(::dup2(source, STDIN_FILENO), STDIN_FILENO);
        ::close(source);
        d.disk->adopt(STDIN_FILENO, QStringLiteral("/standard-input"));
        d.disk->failReadsAt(QStringLiteral("/standard-input"), text.size() / 2);

        wordCount wc(d.fs);
        CountEngine engine(wc, d.fs);
        CountOptions options;
        options.blockSize = 4096;
        const CountReport report =
            engine.count(CountSource::standardInput(QStringLiteral("стандартный ввод")), options);
        EXPECT_EQ(report.status, CountStatus::Failed) << pipe;
        EXPECT_TRUE(report.message().contains(QStringLiteral("стандартный ввод")) &&
                    report.message().contains(kIoError))
            << report.message().toStdString();
        EXPECT_EQ(wc.TotalWords, 0);
        EXPECT_GT(d.disk->failures(), 0) << pipe;
    }
    ASSERT_EQ(::dup2(saved, STDIN_FILENO), STDIN_FILENO);
    ::close(saved);
}

TEST(FailingDevice, BookReadFailingHalfwayGivesNoList) {
    // The readers that stream a file themselves: subtitles and markup.
    struct Case {
        const char* name;
        const char* path;
        QByteArray head, piece, tail;
    };
    const Case cases[] = {
        {"subtitles", "C:\\film.srt", "", "1\r\n00:00:01,000 --> 00:00:02,000\r\nhello world\r\n\r\n", ""},
        {"web page", "C:\\page.html", "<!DOCTYPE html><html><body>", "<p>hello world</p>\n", "</body></html>\n"},
    };
    for (const Case& c : cases) {
        TempDrive d;
        const QString path = QString::fromLatin1(c.path);
        QByteArray bytes = c.head;
        while (bytes.size() < (256 << 10))
            bytes += c.piece;
        bytes += c.tail;
        d.write(d.host(path), bytes);
        d.disk->failReadsAt(d.host(path), bytes.size() / 2);
        const Result<WordRanking> counted = countText(d.fs, path, CountOptions{}, nullptr);
        EXPECT_FALSE(counted.ok() || counted.cancelled()) << c.name;
        const QString& error = counted.message();
        EXPECT_TRUE(error.contains(path) && error.contains(QStringLiteral("ошибка чтения"))) << error.toStdString();
        EXPECT_GT(d.disk->failures(), 0) << c.name;
    }
}

TEST(FailingDevice, KnownWordsReadFailingHalfwayLoadNone) {
    TempDrive d;
    QByteArray known;
    for (int i = 0; i < 5000; ++i)
        known += "word" + QByteArray::number(i) + " ";
    d.writeProgramFile(QStringLiteral("known"), known);
    d.disk->failReadsAt(d.programFile(QStringLiteral("known")), known.size() / 2);
    wordCount wc(d.fs);
    const Outcome loaded = wc.LoadKnownWords();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(loaded.message().contains(QStringLiteral("известных слов")) && loaded.message().contains(kIoError))
        << loaded.message().toStdString();
    EXPECT_EQ(wc.Known.count('w'), 0);
    // A mark now would drop the unread half: the file is left as it was.
    EXPECT_FALSE(wc.MarkKnown({QStringLiteral("cat")}));
    EXPECT_EQ(d.readProgramFile(QStringLiteral("known")), known);
}

}  // namespace
}  // namespace quill
