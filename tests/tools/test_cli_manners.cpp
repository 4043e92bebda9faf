// quillmere-cli as a command-line citizen: help and version on standard
// output, "-" for standard input and output, bad usage on standard error,
// and a reader that goes away ends the program quietly.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "../platform/QtPrinters.h"
#include "tests/support/CliRun.h"
#include "tests/support/HostFiles.h"

namespace quill::test {
namespace {

class CliManners : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid() && texts.isValid());
        // "кошка", "собака" in code page 1251.
        write(folder.filePath(QStringLiteral("vocE-R")),
              "cat\t\xEA\xEE\xF8\xEA\xE0\r\ndog\t\xF1\xEE\xE1\xE0\xEA\xE0\r\n");
        write(folder.filePath(QStringLiteral("vocR-E")), "\xEA\xEE\xF8\xEA\xE0\tcat\r\n");
        write(text(), kText);
    }
    static void write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(writeHostFile(path, bytes)) << path.toStdString();
    }
    static QByteArray read(const QString& path) { return readHostFile(path); }
    QString text() const { return texts.filePath(QStringLiteral("text.txt")); }
    QStringList dir() const { return {QStringLiteral("--dir"), folder.path()}; }

    static constexpr const char* kText = "dog cat cat Zebra dog cat\r\n";
    QTemporaryDir folder;
    QTemporaryDir texts;
};

TEST_F(CliManners, HelpGoesToStandardOutputWithExitZero) {
    const QList<QStringList> cases = {
        {"--help"}, {"-h"}, {"count", "--help"}, {"translate", "-h"}, {"export", "--help", "x", "y"}};
    for (const QStringList& args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.startsWith("Usage:\n")) << r.out.toStdString();
        for (const char* line :
             {"quillmere-cli translate [--dir FOLDER] [--english] WORD...",
              "quillmere-cli count [--dir FOLDER] [--forms] [--english] FILE",
              "quillmere-cli export [--dir FOLDER] FILE OUT",
              "quillmere-cli cards [--dir FOLDER] [--forms] [--top N] FILE OUT",
              "quillmere-cli known [--dir FOLDER] list", "quillmere-cli known [--dir FOLDER] add FILE", "--version"})
            EXPECT_TRUE(r.out.contains(line)) << line;
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    const CliRun v = runCli({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.out, QByteArray("quillmere-cli " QUILL_VERSION "\n"));
    EXPECT_TRUE(v.err.isEmpty());
}

TEST_F(CliManners, BadUsageStillGoesToStandardErrorWithExitTwo) {
    const QList<QStringList> cases = {{}, {"frobnicate"}, {"--helpme"}, {"count"}, {"export", "-"}};
    for (const QStringList& args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("Usage:\n")) << r.err.toStdString();
    }
}

TEST_F(CliManners, DashReadsStandardInputAndWritesStandardOutput) {
    // A count of standard input is the count of the same bytes in a file.
    const CliRun fromFile = runCli(QStringList{"count"} + dir() + QStringList{text()});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    const CliRun fromInput = runCli(QStringList{"count"} + dir() + QStringList{"-"}, kText);
    EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err.toStdString();
    EXPECT_EQ(fromInput.out, fromFile.out);
    EXPECT_TRUE(
        fromFile.out.startsWith("{\"total\":6,\"distinct\":3,\"listed\":3,\"items\":[{\"word\":\"cat\",\"count\":3,"))
        << fromFile.out.toStdString();

    // An export to standard output holds the bytes an export to a file does.
    const QString out = texts.filePath(QStringLiteral("out.txt"));
    const CliRun toFile = runCli(QStringList{"export"} + dir() + QStringList{text(), out});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    const QByteArray expected = read(out);
    EXPECT_EQ(expected, QByteArray("cat\t\xEA\xEE\xF8\xEA\xE0\r\ndog\t\xF1\xEE\xE1\xE0\xEA\xE0\r\n"));
    for (const QStringList& io : {QStringList{text(), "-"}, QStringList{"-", "-"}}) {
        const CliRun r = runCli(QStringList{"export"} + dir() + io, kText);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, expected) << io.join(' ').toStdString();
    }
    // A file named "-" in the current folder is not what "-" means.
    EXPECT_FALSE(QFile::exists(QStringLiteral("-")));
}

TEST_F(CliManners, AReaderThatGoesAwayEndsTheProgramQuietly) {
    // Far more output than a pipe holds: tens of thousands of list items.
    QByteArray big;
    for (int i = 0; i < 60000; ++i) {
        QByteArray word;
        for (int n = i; n > 0 || word.isEmpty(); n /= 26)
            word += char('a' + n % 26);
        big += word + ' ';
    }
    write(text(), big);
    for (const QStringList& args : {QStringList{"count"} + dir() + QStringList{text()},
                                    QStringList{"translate"} + dir() + QStringList(20000, QStringLiteral("cat"))}) {
        QProcess p;
        p.start(QStringLiteral(QUILL_CLI_PATH), args);
        ASSERT_TRUE(p.waitForStarted(30000));
        ASSERT_TRUE(p.waitForReadyRead(30000));  // it has begun to write
        p.closeReadChannel(QProcess::StandardOutput);
        ASSERT_TRUE(p.waitForFinished(60000)) << args.first().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.first().toStdString();  // no death by SIGPIPE
        EXPECT_EQ(p.exitCode(), 0) << args.first().toStdString();
        EXPECT_EQ(p.readAllStandardError(), QByteArray()) << args.first().toStdString();
    }
}

}  // namespace
}  // namespace quill::test
