// quillmere-cli's files as a shell gives them: "-" for standard input and
// output in every command, host paths taken byte for byte, messages that name
// them as given, a new account's data folder, standard input streamed, and
// memory that runs out ending in a message.  Each run goes through /bin/sh,
// so pipes, redirections and file names that are not UTF-8 are the shell's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "tests/support/CliRun.h"
#include "tests/support/HostFiles.h"
#include "tests/support/Sanitizers.h"

namespace quill::test {
namespace {

constexpr const char* kText = "dog cat cat Zebra dog cat. The dog ran.\r\n";

class CliInputOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // "кошка", "собака" in code page 1251.
        write(dir() + "/vocE-R", "cat\t\xEA\xEE\xF8\xEA\xE0\r\ndog\t\xF1\xEE\xE1\xE0\xEA\xE0\r\n");
        write(dir() + "/vocR-E", "\xEA\xEE\xF8\xEA\xE0\tcat\r\n");
        write(text(), kText);
        ASSERT_TRUE(QDir().mkpath(work()));
    }
    static void write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(writeHostFile(path, bytes)) << path.toStdString();
    }
    QString dir() const { return root.filePath(QStringLiteral("program")); }
    QString text() const { return root.filePath(QStringLiteral("text.txt")); }
    QString work() const { return root.filePath(QStringLiteral("work")); }

    // Runs `script` with /bin/sh in the work folder, with $CLI, $DIR, $TEXT
    // and $OUT set; `addressSpace` > 0 limits the address space of the shell
    // and everything it starts, as prlimit --as does.
    CliRun shell(const QString& script, rlim_t addressSpace = 0,
                 const QProcessEnvironment& extra = QProcessEnvironment()) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CLI"), QStringLiteral(QUILL_CLI_PATH));
        env.insert(QStringLiteral("DIR"), dir());
        env.insert(QStringLiteral("TEXT"), text());
        env.insert(QStringLiteral("OUT"), root.filePath(QStringLiteral("out.txt")));
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        if (extra.contains(QStringLiteral("-XDG_DATA_HOME")))
            env.remove(QStringLiteral("XDG_DATA_HOME"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work());
        if (addressSpace > 0) {
            p.setChildProcessModifier([addressSpace] {
                const rlimit limit{addressSpace, addressSpace};
                ::setrlimit(RLIMIT_AS, &limit);
            });
        }
        return startAndCollect(p, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, QByteArray(), 120000);
    }

    QTemporaryDir root;
};

TEST_F(CliInputOutput, DashIsStandardInputAndOutputInEveryCommand) {
    // Each command with "-" prints what it prints or writes with files.
    // "< $TEXT" gives standard input as a regular file, "cat $TEXT |" as a
    // pipe.
    const struct {
        const char* name;
        const char* withFiles;
        const char* withDash;
    } cases[] = {
        {"count, file on input", R"sh("$CLI" count --dir "$DIR" "$TEXT")sh",
         R"sh("$CLI" count --dir "$DIR" - < "$TEXT")sh"},
        {"count, pipe", R"sh("$CLI" count --dir "$DIR" "$TEXT")sh", R"sh(cat "$TEXT" | "$CLI" count --dir "$DIR" -)sh"},
        {"count --forms, pipe", R"sh("$CLI" count --forms --dir "$DIR" "$TEXT")sh",
         R"sh(cat "$TEXT" | "$CLI" count --forms --dir "$DIR" -)sh"},
        {"export FILE -", R"sh("$CLI" export --dir "$DIR" "$TEXT" "$OUT" && cat "$OUT")sh",
         R"sh("$CLI" export --dir "$DIR" "$TEXT" -)sh"},
        {"export - OUT", R"sh("$CLI" export --dir "$DIR" "$TEXT" "$OUT" && cat "$OUT")sh",
         R"sh(cat "$TEXT" | "$CLI" export --dir "$DIR" - "$OUT" && cat "$OUT")sh"},
        {"cards FILE -", R"sh("$CLI" cards --dir "$DIR" "$TEXT" "$OUT" && cat "$OUT")sh",
         R"sh("$CLI" cards --dir "$DIR" "$TEXT" -)sh"},
        {"cards - OUT", R"sh("$CLI" cards --dir "$DIR" "$TEXT" "$OUT" && cat "$OUT")sh",
         R"sh(cat "$TEXT" | "$CLI" cards --dir "$DIR" - "$OUT" && cat "$OUT")sh"},
        {"cards - -", R"sh("$CLI" cards --dir "$DIR" --top 2 "$TEXT" "$OUT" && cat "$OUT")sh",
         R"sh("$CLI" cards --dir "$DIR" --top 2 - - < "$TEXT")sh"},
    };
    for (const auto& c : cases) {
        const CliRun expected = shell(QString::fromUtf8(c.withFiles));
        ASSERT_EQ(expected.exitCode, 0) << c.name << ": " << expected.err.toStdString();
        ASSERT_FALSE(expected.out.isEmpty()) << c.name;
        QFile::remove(root.filePath(QStringLiteral("out.txt")));
        const CliRun got = shell(QString::fromUtf8(c.withDash));
        EXPECT_EQ(got.exitCode, 0) << c.name << ": " << got.err.toStdString();
        // Cards of a text read from standard input have no file name to tag.
        QByteArray wanted = expected.out;
        if (QByteArray(c.withDash).contains("cards") && QByteArray(c.withDash).contains(" - "))
            wanted.replace("\tquillmere text.txt\n", "\tquillmere\n");
        EXPECT_EQ(got.out, wanted) << c.name;
    }
    const CliRun cards = shell(R"sh("$CLI" cards --dir "$DIR" --top 1 "$TEXT" -)sh");
    EXPECT_TRUE(cards.out.startsWith("#separator:tab\n")) << cards.out.toStdString();
    EXPECT_TRUE(cards.out.endsWith(
        QByteArray("\ndog\tсобака\t3\t33%\t<b>dog</b> cat cat Zebra dog cat.\tdog\tquillmere text.txt\n")))
        << cards.out.toStdString();

    // known add - takes the list from standard input.
    const CliRun added = shell(R"sh(printf 'emu, fox\nemu' | "$CLI" known --dir "$DIR" add -)sh");
    EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(added.out, QByteArray("{\"added\":2,\"already_known\":1,\"skipped\":0}\n"));
    EXPECT_EQ(readHostFile(dir() + "/known"), QByteArray("emu fox "));

    // No file named "-" was written anywhere.
    EXPECT_EQ(QDir(work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("-"))));
}

TEST_F(CliInputOutput, AStrayByteInAUtf8TextKeepsTheSentences) {
    // UTF-8 with one byte 0xFF: read as a whole in code page 1251, "cat’s"
    // was "catвЂ™s" and its card lost the sentence.
    write(text(), "Дом стоит. The cat\xE2\x80\x99s hat was red. A dog ran\xFF away.\n");
    const CliRun r = shell(R"sh("$CLI" cards --dir "$DIR" - - < "$TEXT")sh");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString cards = QString::fromUtf8(r.out);
    EXPECT_TRUE(cards.contains(QStringLiteral("\tThe <b>cat’s</b> hat was red.\t"))) << cards.toStdString();
    EXPECT_TRUE(cards.contains(QStringLiteral("\tA <b>dog</b> ranя away.\t"))) << cards.toStdString();
    EXPECT_TRUE(cards.contains(QStringLiteral("\n#tags column:7\nThe\t\t1\t"))) << cards.toStdString();
}

TEST_F(CliInputOutput, ANewAccountsFirstKnownAddMakesTheDataFolder) {
    // An installed layout: the dictionaries in share/quillmere beside an
    // empty bin folder, so the user's files go to the data folder, which a
    // new account does not have yet.
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString share = root.filePath(QStringLiteral("usr/share/quillmere"));
    ASSERT_TRUE(QDir().mkpath(share));
    for (const char* name : {"vocE-R", "vocR-E"})
        ASSERT_TRUE(QFile::copy(dir() + "/" + name, share + "/" + name));
    const struct {
        const char* name;
        QString xdg;  // empty: unset
        QString home;
        QString known;
    } cases[] = {
        {"XDG_DATA_HOME", root.filePath(QStringLiteral("xdg")), root.filePath(QStringLiteral("home1")),
         root.filePath(QStringLiteral("xdg/quillmere/known"))},
        {"HOME alone", QString(), root.filePath(QStringLiteral("home2")),
         root.filePath(QStringLiteral("home2/.local/share/quillmere/known"))},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("BIN"), bin);
        env.insert(QStringLiteral("HOME"), c.home);
        if (c.xdg.isEmpty())
            env.insert(QStringLiteral("-XDG_DATA_HOME"), QString());
        else
            env.insert(QStringLiteral("XDG_DATA_HOME"), c.xdg);
        CliRun r = shell(R"sh(printf 'emu fox' | "$CLI" known --dir "$BIN" add -)sh", 0, env);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, QByteArray("{\"added\":2,\"already_known\":0,\"skipped\":0}\n")) << c.name;
        EXPECT_EQ(readHostFile(c.known), QByteArray("emu fox ")) << c.name;
        // The next count leaves them out; the bin folder stays empty.
        r = shell(R"sh(printf 'emu cat fox' | "$CLI" count --dir "$BIN" -)sh", 0, env);
        EXPECT_TRUE(r.out.startsWith("{\"total\":3,\"distinct\":3,\"listed\":1,")) << c.name << r.out.toStdString();
        EXPECT_TRUE(QDir(bin).isEmpty()) << c.name;
    }
}

TEST_F(CliInputOutput, PathsAreTheHostsByteForByte) {
    // Names that a drive-letter mapping reads otherwise: a backslash is no
    // separator, ".." between backslashes climbs nowhere, "C:\" is no drive,
    // and a name that is not UTF-8 is still the file's name.
    write(work() + "/b.txt", "wrong");
    write(work() + "/a\\..\\b.txt", "one two three");
    write(work() + "/C:\\x", "one two");
    const QByteArray odd = QFile::encodeName(work()) + "/bad\xff\xfe";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "one two three four", 18), 18);
    ::close(fd);

    const struct {
        const char* name;
        const char* script;
        int total;
    } counts[] = {
        {"backslashes and dots", R"sh("$CLI" count --dir "$DIR" 'a\..\b.txt')sh", 3},
        {"a drive letter", R"sh("$CLI" count --dir "$DIR" 'C:\x')sh", 2},
        {"not UTF-8", R"sh("$CLI" count --dir "$DIR" "$(printf 'bad\377\376')")sh", 4},
        {"not UTF-8, cards", R"sh("$CLI" cards --dir "$DIR" "$(printf 'bad\377\376')" - | grep -vc '^#')sh", 4},
    };
    for (const auto& c : counts) {
        const CliRun r = shell(QString::fromUtf8(c.script));
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err.toStdString();
        if (QByteArray(c.script).contains("cards"))
            EXPECT_EQ(r.out.trimmed().toInt(), c.total) << c.name;
        else
            EXPECT_TRUE(r.out.startsWith("{\"total\":" + QByteArray::number(c.total) + ",")) << c.name;
    }

    // An OUT with backslashes and ".." is one file in the current folder.
    CliRun r = shell(R"sh("$CLI" export --dir "$DIR" "$TEXT" 'y\..\..\written.txt')sh");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(readHostFile(work() + "/y\\..\\..\\written.txt").startsWith("dog\t"));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("written.txt"))));
    EXPECT_FALSE(QFile::exists(work() + "/written.txt"));

    // A missing file is named as it was given, bytes and all.
    for (const char* script : {R"sh("$CLI" count --dir "$DIR" nosuch.txt)sh",
                               R"sh("$CLI" cards --dir "$DIR" "$(printf 'nosuch\377')" -)sh"}) {
        r = shell(QString::fromUtf8(script));
        EXPECT_EQ(r.exitCode, 1) << script;
        EXPECT_TRUE(r.err.contains(QByteArray(script).contains("cards") ? "«nosuch\xff»" : "«nosuch.txt»"))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(":\\")) << r.err.toStdString();
    }
    ::unlink(odd.constData());  // a name QTemporaryDir cannot remove
}

TEST_F(CliInputOutput, MessagesNameTheProgramsFilesAsHostPaths) {
    const QString empty = root.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    QFile::remove(dir() + "/vocR-E");
    ASSERT_TRUE(QDir().mkpath(dir() + "/vocR-E"));  // a folder in the dictionary's place
    const struct {
        const char* name;
        QString folder;
        QString named;
    } cases[] = {
        {"no dictionaries", empty, QStringLiteral("(%1)").arg(empty)},
        {"a folder for a dictionary", dir(), QStringLiteral("«%1/vocR-E»").arg(dir())},
    };
    for (const char* full : {"0", "1"}) {
        for (const auto& c : cases) {
            QProcessEnvironment env;
            env.insert(QStringLiteral("F"), c.folder);
            env.insert(QStringLiteral("QUILLMERE_CLI_FULL"), QString::fromLatin1(full));
            const CliRun r = shell(R"sh("$CLI" translate --dir "$F" cat)sh", 0, env);
            EXPECT_EQ(r.exitCode, 1) << c.name;
            EXPECT_TRUE(r.errors().contains(c.named)) << c.name << ": " << r.errors().toStdString();
            EXPECT_FALSE(r.errors().contains(QStringLiteral(":\\"))) << r.errors().toStdString();
        }
    }
}

TEST_F(CliInputOutput, StandardInputIsStreamedPastTheMemoryLimit) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "an address-space limit leaves no room for the sanitizer's shadow memory";
    // 320 MB from a pipe under a 256 MB address space: counted block by
    // block, as a file is.  Each line is 23 bytes and six words; the last,
    // cut line holds "the cat sat".
    constexpr qint64 kBytes = qint64(320) << 20;
    constexpr qint64 kLines = kBytes / 23;
    const CliRun r = shell(
        QStringLiteral(R"sh(yes 'the cat sat on the mat' | head -c %1 | "$CLI" count --dir "$DIR" -)sh").arg(kBytes),
        rlim_t(256) << 20);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject count = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(count.value("total").toInteger(), kLines * 6 + 3);
    EXPECT_EQ(count.value("distinct").toInteger(), 5);
}

TEST_F(CliInputOutput, ARegularFileIsReadUpToTheSizeItReports) {
    // /proc/self/pagemap reports 0 bytes and never ends.
    for (const char* script : {R"sh("$CLI" count --dir "$DIR" /proc/self/pagemap)sh",
                               R"sh("$CLI" count --dir "$DIR" - < /proc/self/pagemap)sh",
                               R"sh("$CLI" known --dir "$DIR" add /proc/self/pagemap)sh",
                               R"sh("$CLI" cards --dir "$DIR" /proc/self/pagemap -)sh"}) {
        const CliRun r = shell(QString::fromUtf8(script));
        ASSERT_TRUE(r.finished) << script;
        EXPECT_EQ(r.exitCode, 0) << script << ": " << r.err.toStdString();
    }
}

TEST_F(CliInputOutput, RunningOutOfMemoryEndsWithAMessage) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "an address-space limit leaves no room for the sanitizer's shadow memory";
    // A 100 MB word and a 100 MB dictionary entry under a 160 MB address
    // space: a Russian message and exit code 1, never an abort.
    const QByteArray word(100 << 20, 'a');
    write(root.filePath(QStringLiteral("word.txt")), word);
    write(root.filePath(QStringLiteral("big/vocE-R")), "cat\t" + word + "\r\n");
    write(root.filePath(QStringLiteral("big/vocR-E")), "\xEA\xEE\xF8\xEA\xE0\tcat\r\n");
    const char* const scripts[] = {
        R"sh("$CLI" cards --dir "$DIR" ../word.txt -)sh",
        R"sh("$CLI" known --dir "$DIR" add ../word.txt)sh",
        R"sh("$CLI" translate --dir ../big cat)sh",
        R"sh(QUILLMERE_CLI_FULL=1 "$CLI" translate --dir ../big cat)sh",
    };
    for (const char* script : scripts) {
        const CliRun r = shell(QString::fromUtf8(script), rlim_t(160) << 20);
        ASSERT_TRUE(r.finished) << script;
        EXPECT_EQ(r.exitCode, 1) << script << ": " << r.err.toStdString();
        EXPECT_TRUE(r.errors().contains(QStringLiteral("недостаточно памяти"), Qt::CaseInsensitive))
            << script << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("terminate")) << script;
    }
    EXPECT_FALSE(QFile::exists(dir() + "/known"));
}

}  // namespace
}  // namespace quill::test
