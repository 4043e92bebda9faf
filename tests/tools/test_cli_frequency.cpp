// quillmere-cli count and export, run as a process against a fixture folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/CliRun.h"
#include "tests/support/HostFiles.h"

namespace quill {
namespace {

QString spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

class CliFrequency : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid() && texts.isValid());
        // cat has two entries (a joined, two-line translation); "кошка",
        // "кот", "собака" in code page 1251.
        write(folder.filePath(QStringLiteral("vocE-R")),
              "cat\t\xEA\xEE\xF8\xEA\xE0\r\ncat\t\xEA\xEE\xF2\r\ndog\t\xF1\xEE\xE1\xE0\xEA\xE0\r\n");
        write(folder.filePath(QStringLiteral("vocR-E")), "\xEA\xEE\xF8\xEA\xE0\tcat\r\n");
        write(folder.filePath(QStringLiteral("known")), "the ");
        write(text(), "b a b The the 'tis cat dog cat\r\n");
    }

    static void write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(writeHostFile(path, bytes)) << path.toStdString();
    }
    static QByteArray read(const QString& path) { return readHostFile(path); }
    QString text() const { return texts.filePath(QStringLiteral("text.txt")); }
    QStringList folderEntries() const {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;  // the program folder
    QTemporaryDir texts;
};

TEST_F(CliFrequency, CountPrintsTheListWithoutKnownWords) {
    const QStringList before = folderEntries();
    const CliRun r = runCli({QStringLiteral("count"), QStringLiteral("--dir"), folder.path(), text()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // Known "the" leaves out nothing here: The is spelled first.  'tis has
    // no letter and is not listed, though it is counted.
    auto item = [](const char* word, int count, int filler) {
        return QStringLiteral("{\"word\":\"%1\",\"count\":%2,\"text\":\"%1%3\\t%2\"}")
            .arg(QLatin1String(word))
            .arg(count)
            .arg(spaces(filler));
    };
    const QString expected = QStringLiteral("{\"total\":9,\"distinct\":6,\"listed\":5,\"items\":[") + item("b", 2, 30) +
                             ',' + item("The", 2, 28) + ',' + item("cat", 2, 28) + ',' + item("a", 1, 30) + ',' +
                             item("dog", 1, 28) + "]" +
                             // Nothing known was left out; 8 of the 9 words are listed, short of
                             // 95% (8.55) and 98%.
                             ",\"known\":0,\"coverage\":0,\"to_95\":null,\"to_98\":null}\n";
    EXPECT_EQ(QString::fromUtf8(r.out), expected);
    EXPECT_EQ(folderEntries(), before);  // nothing written into the folder
}

TEST_F(CliFrequency, CountLeavesOutKnownWordsSpelledAsStored) {
    write(text(), "the The dog the\n");
    const CliRun r = runCli({QStringLiteral("count"), QStringLiteral("--dir"), folder.path(), text()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("{\"total\":4,\"distinct\":2,\"listed\":1,\"items\":[{\"word\":\"dog\","))
        << r.out.toStdString();
}

TEST_F(CliFrequency, CountWithoutKnownFileCreatesNone) {
    QFile::remove(folder.filePath(QStringLiteral("known")));
    const CliRun r = runCli({QStringLiteral("count"), QStringLiteral("--dir"), folder.path(), text()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("{\"total\":9,\"distinct\":6,\"listed\":5,"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("known"))));
}

TEST_F(CliFrequency, ExportWritesTheFrequencyDictionary) {
    const QStringList before = folderEntries();
    const QString out = texts.filePath(QStringLiteral("Частотный словарь.txt"));
    write(out, "old content that must go");
    const CliRun r = runCli({QStringLiteral("export"), QStringLiteral("--dir"), folder.path(), text(), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // cat (2) with its two-line translation, then dog (1); b, The, a have none.
    const QByteArray bytes = read(out);
    EXPECT_TRUE(bytes.startsWith("cat\t")) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\ndog\t\xF1\xEE\xE1\xE0\xEA\xE0\r\n")) << bytes.toStdString();
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_EQ(folderEntries(), before);
}

TEST_F(CliFrequency, ExportOfAListWithoutTranslationsIsEmpty) {
    write(text(), "zebra yak\n");
    const QString out = texts.filePath(QStringLiteral("out.txt"));
    const CliRun r = runCli({QStringLiteral("export"), QStringLiteral("--dir"), folder.path(), text(), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(read(out), QByteArray());
}

TEST_F(CliFrequency, BadUsageExitsWithTwo) {
    const QString dir = folder.path();
    const QString out = texts.filePath(QStringLiteral("o.txt"));
    const QList<QStringList> cases = {
        {QStringLiteral("count")},
        {QStringLiteral("count"), QStringLiteral("--dir"), dir},
        {QStringLiteral("count"), QStringLiteral("--dir"), dir, text(), text()},
        {QStringLiteral("count"), text(), QStringLiteral("--dir")},
        {QStringLiteral("export"), QStringLiteral("--dir"), dir, text()},
        {QStringLiteral("export"), QStringLiteral("--dir"), dir, text(), out, out},
    };
    for (const QStringList& args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("quillmere-cli: ")) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CliFrequency, UnreadableFolderOrFileExitsWithOne) {
    const QString out = texts.filePath(QStringLiteral("o.txt"));
    const QString missingDir = texts.filePath(QStringLiteral("no such folder"));
    const QString missingText = texts.filePath(QStringLiteral("missing.txt"));
    struct Case {
        const char* name;
        QStringList args;
    };
    const Case cases[] = {
        {"count, missing folder", {QStringLiteral("count"), QStringLiteral("--dir"), missingDir, text()}},
        {"count, missing text", {QStringLiteral("count"), QStringLiteral("--dir"), folder.path(), missingText}},
        {"count, text is a folder", {QStringLiteral("count"), QStringLiteral("--dir"), folder.path(), texts.path()}},
        {"export, missing text", {QStringLiteral("export"), QStringLiteral("--dir"), folder.path(), missingText, out}},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_FALSE(r.err.isEmpty()) << c.name;
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
    EXPECT_FALSE(QFile::exists(missingText));
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CliFrequency, ExportFailuresExitWithOneAndDamageNothing) {
    // A missing dictionary.
    QFile::remove(folder.filePath(QStringLiteral("vocR-E")));
    const QString out = texts.filePath(QStringLiteral("o.txt"));
    CliRun r = runCli({QStringLiteral("export"), QStringLiteral("--dir"), folder.path(), text(), out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("vocR-E")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // With only the English dictionary selected (load mode 2) it works.
    write(folder.filePath(QStringLiteral("options")), QByteArray("\x08\x08\x08\x02", 4));
    r = runCli({QStringLiteral("export"), QStringLiteral("--dir"), folder.path(), text(), out});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(read(out).startsWith("cat\t"));

    // An output that names a folder.
    r = runCli({QStringLiteral("export"), QStringLiteral("--dir"), folder.path(), text(), texts.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_TRUE(QFileInfo(texts.path()).isDir());

    // An output in a folder that does not exist.
    const QString nowhere = texts.filePath(QStringLiteral("none/out.txt"));
    r = runCli({QStringLiteral("export"), QStringLiteral("--dir"), folder.path(), text(), nowhere});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
}  // namespace quill
