// Outside data that is not what it should be: a FIFO or a device where a file
// is expected, a file larger than the free memory, a dictionary of more than
// a million entries, and the leftovers of an interrupted write.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "dictionary/Translation.h"
#include "frequency/CountEngine.h"
#include "frequency/WordCount.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "settings/Bgn.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TempDrive.h"

#ifdef QUILL_ASAN
// A failed allocation of a file's stated size must reach the program as
// std::bad_alloc (Qt's containers turn a null from malloc into it), not end
// the run in the sanitizer's own report.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

namespace quill {
namespace {

using test::TempDrive;

// Counts a message as Russian when it holds at least one letter in U+0410..U+044F, the basic
// Cyrillic capitals and small letters; Ё and ё alone (U+0401, U+0451) fall outside the range and
// would not count.
bool isRussian(const QString& message) {
    return std::any_of(message.begin(), message.end(),
                       [](QChar c) { return c.unicode() >= 0x0410 && c.unicode() <= 0x044F; });
}

/// Runs `body` in a child process that a timer ends after `seconds` (and,
/// outside the sanitizer build, a 2 GB address-space limit), so that a read
/// that blocks or grows without end fails the test instead of hanging it.
/// `body` returns an empty text on success or what went wrong.
void runGuarded(const std::function<std::string()>& body, int seconds = 20) {
    // Output still buffered at the fork would otherwise be printed twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // ASSERT_GE returns from this void function on failure, so a failed fork ends the test here
    // and nothing below runs.
    ASSERT_GE(pid, 0);
    // From here on only the child runs; it never returns into the test framework but leaves
    // through _exit below.
    if (pid == 0) {
        ::alarm(unsigned(seconds));
#ifndef QUILL_ASAN
        // 2 << 30 bytes is 2 GiB, set as both the soft and the hard limit, so an allocation for a
        // runaway read fails rather than exhausting the machine; the sanitizer build skips it
        // because its shadow memory needs far more address space than that.
        const rlimit limit{rlim_t(2) << 30, rlim_t(2) << 30};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        // Stays empty on success; any text, or an exception caught below, such as std::bad_alloc
        // from a failed allocation, marks the run as failed.
        std::string failure;
        try {
            failure = body();
        } catch (const std::exception& e) {
            failure = std::string("exception: ") + e.what();
        }
        if (!failure.empty())
            std::fprintf(stderr, "%s\n", failure.c_str());
        // _exit skips the normal exit path, so stderr and stdout are flushed by hand first or the
        // message can be lost.
        std::fflush(nullptr);
        ::_exit(failure.empty() ? 0 : 1);
    }
    // The parent waits for the child, then turns its end into the test result: a signal fails with
    // its number, and SIGALRM means the alarm fired, i.e. the body hung.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status))
        FAIL() << "ended by signal " << WTERMSIG(status) << (WTERMSIG(status) == SIGALRM ? " (it hung)" : "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the child's output above";
}

// Returns an empty string only when the operation was refused and the message is Russian and
// contains `names`; otherwise it returns the reason as text for runGuarded to print.
std::string expectRefused(bool ok, const QString& error, const QString& names) {
    if (ok)
        return "accepted";
    if (!isRussian(error) || !error.contains(names))
        return "message does not name " + names.toStdString() + ": " + error.toStdString();
    return {};
}
// Accepts any result type that has ok() and message(), so Outcome and similar results share the
// check above.
template <class Outcomeish>
std::string expectRefused(const Outcomeish& outcome, const QString& names) {
    return expectRefused(outcome.ok(), outcome.message(), names);
}

// ------------------------------------------------------ not a regular file

enum class Kind { Fifo, ZeroDevice };

// The old path is removed first because mkfifo and symlink both fail on an existing name; the
// device case plants a link to /dev/zero, whose reads never reach an end.
void makeSpecial(Kind kind, const QString& hostPath) {
    QFile::remove(hostPath);
    const QByteArray p = QFile::encodeName(hostPath);
    if (kind == Kind::Fifo)
        ASSERT_EQ(::mkfifo(p.constData(), 0644), 0);
    else
        ASSERT_EQ(::symlink("/dev/zero", p.constData()), 0);
}

// stat follows links, so the /dev/zero link reports a character device; true only while the name
// still exists and is not a regular file, i.e. nothing replaced it.
bool stillSpecial(const QString& hostPath) {
    struct stat st {};
    return ::stat(QFile::encodeName(hostPath).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

class NotARegularFile : public ::testing::TestWithParam<Kind> {};

// One readable dictionary sits beside the special one, so the test shows that a single bad file is
// reported alone and does not stop the other from loading.
TEST_P(NotARegularFile, DictionaryIsRefusedWithItsName) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("vocR-E"), "\xE4\xEE\xEC\thouse\r\n");
    makeSpecial(GetParam(), d.programFile(QStringLiteral("vocE-R")));
    runGuarded([&] {
        Translation t(d.fs);
        const QStringList problems = t.LoadVocabularies(1);
        if (problems.size() != 1)
            return std::string("expected one problem");
        // Passes false because a problem entry is already a refusal; only its text is checked
        // here.
        if (std::string f = expectRefused(false, problems.at(0), QStringLiteral("vocE-R")); !f.empty())
            return f;
        // The other dictionary still loads.
        if (t.VocLoaded != 1 || t.FindTranslation(QStringLiteral("дом")) != QStringLiteral("house"))
            return std::string("the other dictionary was not loaded");
        return std::string();
    });
}

// A FIFO with no writer can block on open and /dev/zero never ends, so both the load and the mark
// run under the child's timer.
TEST_P(NotARegularFile, KnownFileIsRefusedAndLeftInPlace) {
    TempDrive d;
    const QString host = d.programFile(QStringLiteral("known"));
    makeSpecial(GetParam(), host);
    runGuarded([&] {
        wordCount wc(d.fs);
        if (std::string f = expectRefused(wc.LoadKnownWords(), QStringLiteral("known")); !f.empty())
            return "load: " + f;
        if (std::string f = expectRefused(wc.MarkKnown({QStringLiteral("cat")}), QStringLiteral("known")); !f.empty())
            return "mark: " + f;
        return std::string();
    });
    // Runs in the parent after the child has exited; the special file must still be there and not
    // regular, so the writer did not replace it.
    EXPECT_TRUE(stillSpecial(host));
}

// Reading is refused first, then a write is still tried, and it too must refuse rather than
// replace the special file.
TEST_P(NotARegularFile, OptionsFileIsRefusedAndLeftInPlace) {
    TempDrive d;
    const QString host = d.programFile(QStringLiteral("options"));
    makeSpecial(GetParam(), host);
    runGuarded([&] {
        Bgn bgn(d.fs);
        if (std::string f = expectRefused(bgn.readOptions(), QStringLiteral("options")); !f.empty())
            return "read: " + f;
        bgn.settleDefaults();
        if (std::string f = expectRefused(bgn.writeOptions(), QStringLiteral("options")); !f.empty())
            return "write: " + f;
        return std::string();
    });
    EXPECT_TRUE(stillSpecial(host));
}

TEST_P(NotARegularFile, TextToCountIsRefusedWithItsName) {
    TempDrive d;
    // The Windows path is turned into its host path on the temporary drive, and the special file
    // is made there.
    makeSpecial(GetParam(), d.host(QStringLiteral("C:\\book.txt")));
    runGuarded([&] {
        wordCount wc(d.fs);
        CountEngine engine(wc, d.fs);
        return expectRefused(engine.count(CountSource::programPath(QStringLiteral("C:\\book.txt")), {}),
                             QStringLiteral("C:\\book.txt"));
    });
}

// Runs every NotARegularFile test once with a FIFO and once with the device; the name generator
// gives the two runs readable names.
INSTANTIATE_TEST_SUITE_P(Hardening, NotARegularFile, ::testing::Values(Kind::Fifo, Kind::ZeroDevice),
                         [](const auto& info) { return info.param == Kind::Fifo ? "Fifo" : "ZeroDevice"; });

// Drive Z: mapped onto the host root lets Z:\dev\zero reach the real device without a link in
// between.
TEST(NotARegularFileDirect, DeviceAndOpenForReading) {
    // The device itself through drive Z:, and the one opening function that
    // streaming readers use.
    DriveTable drives;
    drives.map(u'Z', QStringLiteral("/"));
    const FileSystem fs(drives);
    runGuarded([&] {
        wordCount wc(fs);
        CountEngine engine(wc, fs);
        if (std::string f = expectRefused(engine.count(CountSource::programPath(QStringLiteral("Z:\\dev\\zero")), {}),
                                          QStringLiteral("Z:\\dev\\zero"));
            !f.empty())
            return f;
        // openForReading yields a descriptor on success; on /dev/zero it must fail and carry a
        // Russian message.
        const Result<int> zero = fs.openForReading(QStringLiteral("Z:\\dev\\zero"));
        if (zero || !isRussian(zero.message()))
            return std::string("openForReading accepted /dev/zero");
        return std::string();
    });

    // This half runs in the parent without a guard, because reading a small regular file cannot
    // hang.
    TempDrive d;
    d.write(d.host(QStringLiteral("C:\\a.txt")), "abc");
    const Result<int> fd = d.fs.openForReading(QStringLiteral("C:\\a.txt"));
    ASSERT_TRUE(fd) << fd.message().toStdString();
    char buf[8];
    // The buffer holds 8 bytes but the file has 3, so a single read returning 3 shows the
    // descriptor reads to the end.
    EXPECT_EQ(::read(*fd, buf, sizeof buf), 3);  // blocking reads, to the end
    ::close(*fd);
    const Result<int> missing = d.fs.openForReading(QStringLiteral("C:\\missing.txt"));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.message().contains(QStringLiteral("C:\\missing.txt")));
    // A drive root is a folder, not a file, so opening it for reading is refused too.
    EXPECT_FALSE(d.fs.openForReading(QStringLiteral("C:\\")));
}

// ------------------------------------------------------ larger than memory

/// A sparse file whose stated size (4 TiB) no allocation can hold.
bool makeHugeSparse(const QString& hostPath) {
    // Resizing an empty file to 4 << 40 bytes (4 TiB) writes no data and leaves a sparse file;
    // file systems that cannot hold that size make this fail and the test is skipped.
    QFile f(hostPath);
    return f.open(QIODevice::WriteOnly) && f.resize(qint64(4) << 40);
}

TEST(LargerThanMemory, DictionaryIsLeftOutWithAMessage) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("vocR-E"), "\xE4\xEE\xEC\thouse\r\n");
    if (!makeHugeSparse(d.programFile(QStringLiteral("vocE-R"))))
        GTEST_SKIP() << "the file system holds no 4 TiB sparse file";
    runGuarded([&] {
        Translation t(d.fs);
        const QStringList problems = t.LoadVocabularies(1);
        if (problems.size() != 1 || !isRussian(problems.at(0)) || !problems.at(0).contains(QStringLiteral("vocE-R")))
            return "problems: " + problems.join(QLatin1Char('|')).toStdString();
        if (t.VocLoaded != 1 || t.FindTranslation(QStringLiteral("дом")) != QStringLiteral("house"))
            return std::string("the other dictionary was not loaded");
        return std::string();
    });
}

TEST(LargerThanMemory, KnownFileIsLeftOutWithAMessage) {
    TempDrive d;
    if (!makeHugeSparse(d.programFile(QStringLiteral("known"))))
        GTEST_SKIP() << "the file system holds no 4 TiB sparse file";
    runGuarded([&] {
        wordCount wc(d.fs);
        if (std::string f = expectRefused(wc.LoadKnownWords(), QStringLiteral("known")); !f.empty())
            return f;
        if (wc.Known.count('a') != 0)
            return std::string("words were loaded");
        // The program goes on: counting still works.
        const CountResult r = wc.countBytes("a cat");
        return r.total == 2 ? std::string() : std::string("count failed");
    });
}

// ------------------------------------------------------ a large dictionary

TEST(LargeDictionary, EveryPresentWordIsFoundBeyondAMillionEntries) {
    // 1,200,000 five-letter keys in ascending order (more than 2^20).
    constexpr int kEntries = 1200000;
    // Writes n as five base-26 digits, most significant first: 0 gives "aaaaa" and 27 gives
    // "aaabb"; 26^5 is 11,881,376, so every n below kEntries gets its own key and the keys ascend
    // with n.
    auto keyOf = [](int n) {
        char k[5];
        for (int i = 4; i >= 0; --i) {
            k[i] = char('a' + n % 26);
            n /= 26;
        }
        return std::string(k, 5);
    };
    QByteArray bytes;
    bytes.reserve(qsizetype(kEntries) * 13);
    for (int n = 0; n < kEntries; ++n) {
        const std::string k = keyOf(n);
        // Each line is key, tab, "t" plus the key, CR LF, so every key's expected translation can
        // be rebuilt from the key alone.
        bytes.append(k.data(), 5).append("\tt").append(k.data(), 5).append("\r\n");
    }
    const FileSystem fs;
    Translation t(fs);
    ASSERT_TRUE(t.LoadVocBytes(bytes));
    ASSERT_EQ(t.VocLoaded, kEntries);

    // The fixed seed makes the 3000 random samples the same on every run.
    std::mt19937 random(13);
    std::uniform_int_distribution<int> pick(0, kEntries - 1);
    int missed = 0;
    // The first, second, middle, next-to-last and last entries are always checked, on top of the
    // random picks.
    std::vector<int> samples = {0, 1, kEntries / 2, kEntries - 2, kEntries - 1};
    for (int i = 0; i < 3000; ++i)
        samples.push_back(pick(random));
    for (int n : samples) {
        const QString key = QString::fromStdString(keyOf(n));
        const QString text = t.FindTranslation(key);
        // Both the found flag and the text must match; a missing word counts as one miss.
        if (!t.LookupFound || text != QStringLiteral("t") + key)
            ++missed;
    }
    EXPECT_EQ(missed, 0) << "of " << samples.size();
    // Words between and beyond the keys stay not found.
    EXPECT_EQ(t.FindTranslation(QStringLiteral("aaaaaa")), qtText(kNoTranslation));
    EXPECT_EQ(t.FindTranslation(QStringLiteral("zzzzzz")), qtText(kNoTranslation));
}

// ------------------------------------------------------ interrupted writes

TEST(InterruptedWrites, StartUpRemovesOnlyTheProgramsOwnTemporaryFiles) {
    // The program folder and, as for a package, a user folder of its own.
    TempDrive d;
    // The user folder gets its own host directory, so the cleanup is checked in both folders.
    d.fs.setUserFolder(QStringLiteral("C:\\data\\quillmere"));
    QDir().mkpath(d.host(d.fs.userFolder()));
    const QString user = d.host(d.fs.userFolder()) + QLatin1Char('/');
    // A leftover is named dot, then known or options, then ".quillmere-new-" and six letters or
    // digits; each name in the list below differs from that by one feature, such as five or seven
    // characters, a hyphen, a capital K, another base name or no leading dot.
    const QStringList leftovers = {d.programFile(QStringLiteral(".known.quillmere-new-a1B2c3")),
                                   d.programFile(QStringLiteral(".options.quillmere-new-000000")),
                                   user + QStringLiteral(".known.quillmere-new-XyZ789"),
                                   user + QStringLiteral(".options.quillmere-new-Q1w2E3")};
    // The user's own files, whatever they look like.
    QStringList others;
    for (const char* name :
         {"known", "options", "known.backup", "options.orig12", "known.a1B2c3", "vocE-R", ".known.quillmere-new-a1B2c",
          ".known.quillmere-new-a1B2c34", ".known.quillmere-new-a1-2c3", ".Known.quillmere-new-a1B2c3",
          ".notes.quillmere-new-a1B2c3", "known.quillmere-new-a1B2c3"})
        others << d.programFile(QString::fromLatin1(name)) << user + QString::fromLatin1(name);
    for (const QString& path : leftovers + others)
        d.write(path, "x");
    // A folder and a link of the same pattern are not ours either.
    QDir().mkdir(d.programFile(QStringLiteral(".known.quillmere-new-FOLDER")));
    QFile::link(d.programFile(QStringLiteral("vocE-R")),
                d.programFile(QStringLiteral(".options.quillmere-new-LINK01")));

    // Exactly the four leftovers are removed; the folder, the link and every name in the others
    // list stay.
    EXPECT_EQ(clearInterruptedWrites(d.fs), 4);
    for (const QString& path : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : others)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(d.programFile(QStringLiteral(".known.quillmere-new-FOLDER"))).isDir());
    EXPECT_TRUE(QFileInfo(d.programFile(QStringLiteral(".options.quillmere-new-LINK01"))).isSymLink());
}

// The temporary name belongs to C:\Quillmere\known, so while that file's lock is held the cleanup
// removes nothing, and after release it removes exactly that one file.
TEST(InterruptedWrites, TheTemporaryFileOfAWriteInProgressStays) {
    // A writer holds the lock for as long as its temporary file exists.
    TempDrive d;
    const QString temporary = d.programFile(QStringLiteral(".known.quillmere-new-a1B2c3"));
    d.write(temporary, "x");
    FileLock writer(d.fs);
    ASSERT_TRUE(writer.acquire(QStringLiteral("C:\\Quillmere\\known")));
    EXPECT_EQ(clearInterruptedWrites(d.fs), 0);
    EXPECT_TRUE(QFileInfo::exists(temporary));
    writer.release();
    EXPECT_EQ(clearInterruptedWrites(d.fs), 1);
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

// After the replace the file must keep its 0640 mode, and the listing includes hidden files, so a
// leftover dotted temporary file would show up beside "known".
TEST(InterruptedWrites, ReplaceLeavesNoTemporaryFileAndKeepsPermissions) {
    TempDrive d;
    const QString host = d.programFile(QStringLiteral("known"));
    d.write(host, "old ");
    const QByteArray p = QFile::encodeName(host);
    ASSERT_EQ(::chmod(p.constData(), 0640), 0);
    ASSERT_TRUE(d.fs.replaceFile(QStringLiteral("C:\\Quillmere\\known"), "old new "));
    EXPECT_EQ(d.read(host), QByteArray("old new "));
    struct stat st {};
    ASSERT_EQ(::stat(p.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(d.programFile(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("known")});
}

// ------------------------------------------------- the writers of user files

// Each writer of a user's file, run on a fresh drive.
struct UserFileWriter {
    const char* name;  // the file
    std::function<Outcome(const FileSystem&)> write;
};

// Each entry writes one user file through its public writer: the known file by marking a word, the
// options file by writing options.
std::vector<UserFileWriter> userFileWriters() {
    return {{"known",
             [](const FileSystem& fs) {
                 wordCount wc(fs);
                 return wc.MarkKnown({QStringLiteral("cow")});
             }},
            {"options", [](const FileSystem& fs) {
                 Bgn bgn(fs);
                 bgn.Options = Options{9, 9, 9, 2};
                 return bgn.writeOptions();
             }}};
}

// A short lock wait makes the refused write return quickly while another FileLock holds the file.
TEST(UserFileWriters, WaitForTheLockAndGiveUpWithoutChangingTheFile) {
    for (const UserFileWriter& w : userFileWriters()) {
        TempDrive d;
        const QString name = QString::fromLatin1(w.name);
        d.writeProgramFile(name, "old TAIL");
        d.fs.setLockWait(150);
        FileLock other(d.fs);
        ASSERT_TRUE(other.acquire(FileSystem::join(d.fs.programFolder(), name)));

        const Outcome refused = w.write(d.fs);
        EXPECT_FALSE(refused) << w.name;
        // The refusal must name the other program holding the lock, and the file keeps its old
        // content.
        EXPECT_TRUE(refused.message().contains(QStringLiteral("другая программа"))) << refused.message().toStdString();
        EXPECT_EQ(d.readProgramFile(name), QByteArray("old TAIL")) << w.name;

        // Once the other writer is done, the write goes through.
        other.release();
        // Once released, the same writer succeeds and the content changes.
        EXPECT_TRUE(w.write(d.fs)) << w.name;
        EXPECT_NE(d.readProgramFile(name), QByteArray("old TAIL")) << w.name;
    }
}

// A file with mode 0444 must be refused with a message about read-only access, and both its
// content and its mode stay as they were.
TEST(UserFileWriters, ReadOnlyFileIsKeptAndReported) {
    for (const UserFileWriter& w : userFileWriters()) {
        TempDrive d;
        const QString name = QString::fromLatin1(w.name);
        const QString host = d.programFile(name);
        d.write(host, "old TAIL");
        ASSERT_EQ(::chmod(QFile::encodeName(host).constData(), 0444), 0);

        const Outcome refused = w.write(d.fs);
        EXPECT_FALSE(refused) << w.name;
        EXPECT_TRUE(refused.message().contains(QStringLiteral("только для чтения"))) << refused.message().toStdString();
        EXPECT_EQ(d.read(host), QByteArray("old TAIL")) << w.name;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(host).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u) << w.name;
    }
}

// In both cases the name must end up as a regular, non-empty file of its own rather than a link.
TEST(UserFileWriters, ALinkPlantedAtTheNameIsReplacedNeverWrittenThrough) {
    // A link to another file, and one to a file that is not there yet: the
    // write must neither change the one nor create the other.
    for (const bool targetExists : {true, false}) {
        for (const UserFileWriter& w : userFileWriters()) {
            TempDrive d;
            const QString name = QString::fromLatin1(w.name);
            const QString host = d.programFile(name);
            const QString victim = d.host(QStringLiteral("C:\victim"));
            if (targetExists)
                d.write(victim, "old TAIL");
            ASSERT_TRUE(QFile::link(victim, host));

            const Outcome written = w.write(d.fs);
            const std::string where = std::string(w.name) + (targetExists ? ", target there" : ", target missing");
            ASSERT_TRUE(written) << where << ": " << written.message().toStdString();
            EXPECT_FALSE(QFileInfo(host).isSymLink()) << where;
            EXPECT_TRUE(QFileInfo(host).isFile()) << where;
            EXPECT_NE(d.read(host), QByteArray()) << where;
            if (targetExists)
                EXPECT_EQ(d.read(victim), QByteArray("old TAIL")) << where;
            else
                EXPECT_FALSE(QFileInfo::exists(victim)) << where;
        }
    }
}

// ---------------------------------------------------- dictionary line ends

TEST(DictionaryLineEnds, AFileWithoutCrLfIsRefusedWhole) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loads;
    };
    // Only a file that uses CR LF loads: one whose last line alone has no ending still loads, but
    // one line without any ending, like Unix or old Mac endings, is refused.
    const Case cases[] = {
        {"Unix line ends", "a\tx\nb\ty\n", false},
        {"old Mac line ends", "a\tx\rb\ty\r", false},
        {"one line without any end", "a\tx", false},
        {"Windows line ends", "a\tx\r\nb\ty\r\n", true},
        {"Windows line ends, the last one missing", "a\tx\r\nb\ty", true},
    };
    for (const Case& c : cases) {
        TempDrive d;
        d.writeProgramFile(QStringLiteral("vocE-R"), c.bytes);
        Translation t(d.fs);
        const QStringList problems = t.LoadVocabularies(2);
        if (c.loads) {
            EXPECT_EQ(problems, QStringList()) << c.name;
            EXPECT_EQ(t.FindTranslation(QStringLiteral("b")), QStringLiteral("y")) << c.name;
            continue;
        }
        ASSERT_EQ(problems.size(), 1) << c.name;
        EXPECT_TRUE(problems[0].contains(QStringLiteral("CR LF")) && problems[0].contains(QStringLiteral("vocE-R")))
            << problems[0].toStdString();
        // A refused file loads no entries at all, not even the lines before the first bad ending.
        EXPECT_EQ(t.VocLoaded, 0) << c.name;
    }
}

}  // namespace
}  // namespace quill
