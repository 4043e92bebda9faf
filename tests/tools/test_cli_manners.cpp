// quillmere-cli as a command-line citizen: the whole help and each
// command's on standard output, options read the standard way, bad usage
// said on standard error, "-" for standard input and output, translate
// answering standard input line by line and --exact, and a reader that goes
// away ends the program quietly.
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
    // The whole help: every command's synopsis.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
        const QString out = QString::fromUtf8(r.out);
        EXPECT_TRUE(out.startsWith(QStringLiteral("Использование:\n"))) << r.out.toStdString();
        for (const char* line : {"quillmere-cli translate [--dir ПАПКА] [--exact] [--english] [СЛОВО...]",
                                 "quillmere-cli count [--dir ПАПКА] [--forms] [--english] ФАЙЛ",
                                 "quillmere-cli export [--dir ПАПКА] [--english] ФАЙЛ ВЫХОД",
                                 "quillmere-cli cards [--dir ПАПКА] [--forms] [--top N] [--english] ФАЙЛ ВЫХОД",
                                 "quillmere-cli known [--dir ПАПКА] list | add ФАЙЛ", "quillmere-cli speak СЛОВО...",
                                 "quillmere-cli КОМАНДА --help", "--version"})
            EXPECT_TRUE(out.contains(QString::fromUtf8(line))) << line;
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    // A command's help: its own synopsis and options only, wherever --help
    // stands among its options.
    struct Case {
        QStringList args;
        const char* synopsis;
        const char* option;  // one of its options, described
    };
    const QList<Case> cases = {
        {{"count", "--help"}, "Использование: quillmere-cli count [--dir ПАПКА] [--forms] [--english] ФАЙЛ", "--forms"},
        {{"translate", "-h"},
         "Использование: quillmere-cli translate [--dir ПАПКА] [--exact] [--english] [СЛОВО...]",
         "--exact"},
        {{"export", "x", "y", "--help"}, "Использование: quillmere-cli export", "--dir ПАПКА"},
        {{"cards", "--top", "3", "--help"}, "Использование: quillmere-cli cards", "--top N"},
        {{"known", "--help"}, "Использование: quillmere-cli known", "--dir ПАПКА"},
        {{"speak", "--help"}, "Использование: quillmere-cli speak СЛОВО...", "--help"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        const QString out = QString::fromUtf8(r.out);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.synopsis))) << r.out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.option))) << r.out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("quillmere-cli --version"))) << "not the whole help";
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    // After "--" it is a word like any other.
    const CliRun word = runCli(QStringList{"translate"} + dir() + QStringList{"--", "--help"});
    EXPECT_EQ(word.exitCode, 0) << word.err.toStdString();
    EXPECT_TRUE(word.out.startsWith("{\"input\":\"--help\",")) << word.out.toStdString();

    const CliRun v = runCli({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.out, QByteArray("quillmere-cli " QUILL_VERSION "\n"));
    EXPECT_TRUE(v.err.isEmpty());
}

TEST_F(CliManners, BadUsageSaysWhatWasWrongWithExitTwo) {
    struct Case {
        QStringList args;
        const char* says;
    };
    const QList<Case> cases = {
        {{}, "quillmere-cli: не указана команда"},
        {{"frobnicate"}, "quillmere-cli: неизвестная команда «frobnicate»"},
        {{"--helpme"}, "quillmere-cli: неизвестный параметр «--helpme»"},
        {{"count"}, "quillmere-cli: не хватает аргументов"},
        {{"export", "-"}, "quillmere-cli: не хватает аргументов"},
        {{"count", "a", "b"}, "quillmere-cli: лишний аргумент «b»"},
        {{"count", "--frob", "a"}, "quillmere-cli: неизвестный параметр «--frob»"},
        {{"translate", "cat", "--dir"}, "quillmere-cli: у параметра --dir нет значения"},
        {{"cards", "--top=0", "a", "b"}, "quillmere-cli: --top ждёт целое число больше нуля, а не «0»"},
        {{"known", "remove"}, "quillmere-cli: неизвестное действие «remove»"},
        {{"speak"}, "quillmere-cli: не указано слово"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.errors().startsWith(QString::fromUtf8(c.says))) << r.err.toStdString();
        // The command's own help is named for more.
        const QString help = c.args.isEmpty() || c.args.first().startsWith(QLatin1Char('-')) ||
                                     c.args.first() == QLatin1String("frobnicate")
                                 ? QStringLiteral("Справка: quillmere-cli --help")
                                 : QStringLiteral("Справка: quillmere-cli %1 --help").arg(c.args.first());
        EXPECT_TRUE(r.errors().contains(help)) << r.err.toStdString();
    }
}

TEST_F(CliManners, OptionsAreReadTheStandardWay) {
    const CliRun plain = runCli(QStringList{"count"} + dir() + QStringList{text()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    // --dir=X and --dir X, before or after the operand.
    for (const QStringList& args :
         {QStringList{"count", "--dir=" + folder.path(), text()}, QStringList{"count", text(), "--dir", folder.path()},
          QStringList{"count", text(), "--dir=" + folder.path()},
          QStringList{"count", "--dir", folder.path(), "--", text()}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out, plain.out) << args.join(' ').toStdString();
    }
    // After "--" an argument that looks like an option is a file.
    const QString dashed = texts.filePath(QStringLiteral("--forms"));
    write(dashed, kText);
    const CliRun r = runCli(QStringList{"count"} + dir() + QStringList{"--", "--forms"}, QByteArray());
    EXPECT_EQ(r.exitCode, 1) << "no such file in the current folder: " << r.err.toStdString();
    QProcess p;
    p.setWorkingDirectory(texts.path());
    const CliRun inFolder = startAndCollect(p, QStringLiteral(QUILL_CLI_PATH),
                                            QStringList{"count"} + dir() + QStringList{"--", "--forms"}, {}, 60000);
    EXPECT_EQ(inFolder.exitCode, 0) << inFolder.err.toStdString();
    EXPECT_EQ(inFolder.out, plain.out);
    // A flag after "--" is a word, not the flag.
    const CliRun words = runCli(QStringList{"translate"} + dir() + QStringList{"cat", "--", "--exact"});
    ASSERT_EQ(words.lines().size(), 2);
    EXPECT_TRUE(words.lines().at(1).startsWith("{\"input\":\"--exact\""));
    EXPECT_TRUE(words.lines().at(0).contains("\"completions\":[\"cat\"]")) << "not exact";
}

TEST_F(CliManners, ExactAnswersTheHeadwordOnly) {
    // "cats" is a plural only through the suffix rules, "ca" a beginning.
    const CliRun full = runCli(QStringList{"translate"} + dir() + QStringList{"cat", "cats", "ca"});
    const CliRun exact = runCli(QStringList{"translate", "--exact"} + dir() + QStringList{"cat", "cats", "ca"});
    ASSERT_EQ(exact.exitCode, 0) << exact.err.toStdString();
    ASSERT_EQ(full.lines().size(), 3);
    EXPECT_EQ(full.lines().at(0), QByteArray("{\"input\":\"cat\",\"shown\":true,\"text\":\"кошка\",\"found\":true,"
                                             "\"completions\":[\"cat\"]}"));
    EXPECT_EQ(exact.lines(),
              (QList<QByteArray>{
                  "{\"input\":\"cat\",\"shown\":true,\"text\":\"кошка\",\"found\":true,\"completions\":[]}",
                  "{\"input\":\"cats\",\"shown\":true,\"text\":\"Нет перевода\",\"found\":false,\"completions\":[]}",
                  "{\"input\":\"ca\",\"shown\":true,\"text\":\"Нет перевода\",\"found\":false,\"completions\":[]}"}));
    EXPECT_TRUE(full.lines().at(1).contains("\"found\":true")) << full.out.toStdString();
    // The entry box's own checks stay: nothing to look up, nothing shown.
    const CliRun empty = runCli(QStringList{"translate", "--exact"} + dir() + QStringList{"--", "--"});
    EXPECT_EQ(empty.out, QByteArray("{\"input\":\"--\",\"shown\":false,\"text\":\"\",\"found\":false,"
                                    "\"completions\":[]}\n"));
}

TEST_F(CliManners, StandardInputIsTranslatedLineByLine) {
    for (const QStringList& args : {QStringList{"translate"} + dir(), QStringList{"translate", "-"} + dir()}) {
        QProcess p;
        p.start(QStringLiteral(QUILL_CLI_PATH), args);
        ASSERT_TRUE(p.waitForStarted(30000));
        // The first answer comes before the second word is written.
        p.write("cat\n");
        QByteArray first;
        while (!first.contains('\n') && p.waitForReadyRead(30000))
            first += p.readAllStandardOutput();
        EXPECT_TRUE(first.startsWith("{\"input\":\"cat\",\"shown\":true,\"text\":\"кошка\"")) << first.toStdString();
        p.write("dog\r\n\n");
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QList<QByteArray> rest = p.readAllStandardOutput().split('\n');
        ASSERT_GE(rest.size(), 2);
        EXPECT_TRUE(rest.at(0).startsWith("{\"input\":\"dog\",\"shown\":true,\"text\":\"собака\""));
        // An empty line is answered too: one answer for each line read.
        EXPECT_EQ(rest.at(1), QByteArray("{\"input\":\"\",\"shown\":false,\"text\":\"\",\"found\":false,"
                                         "\"completions\":[]}"));
    }
    // "-" among words: the words of standard input in its place.
    const CliRun mixed = runCli(QStringList{"translate"} + dir() + QStringList{"cat", "-", "dog"}, "zebra\n");
    ASSERT_EQ(mixed.lines().size(), 3);
    EXPECT_TRUE(mixed.lines().at(1).startsWith("{\"input\":\"zebra\""));
}

TEST_F(CliManners, SpeakWithoutAnEngineSaysWhy) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLMERE_SPEECH_ENGINE"), QStringLiteral("no-such-engine"));
    const CliRun r = runProgram(QStringLiteral(QUILL_CLI_PATH), {"speak", "cat"}, {}, 0, env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors().startsWith(QStringLiteral("quillmere-cli: Озвучивание недоступно"))) << r.err.toStdString();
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
