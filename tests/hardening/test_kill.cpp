// Writes of "known" and "options" killed at random moments: the file always
// holds the content before or after one write, never less, and the next
// start leaves no temporary file behind.  And writers side by side, in
// processes of their own: none loses what another wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>
#include <vector>

namespace {

int run(const char* mode, const QString& folder, bool killSoon, std::mt19937* random) {
    const QByteArray dir = QFile::encodeName(folder);
    char* argv[] = {const_cast<char*>(QUILL_KILL_WRITER), const_cast<char*>(mode), const_cast<char*>(dir.constData()),
                    nullptr};
    // The writer says when its writes begin; the kill lands anywhere in
    // the few writes after that (each takes some milliseconds).
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, QUILL_KILL_WRITER, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        ::close(ready[0]);
        return -1;
    }
    if (killSoon) {
        char byte;
        while (::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
        }
        std::uniform_int_distribution<int> micros(0, 40000);
        std::this_thread::sleep_for(std::chrono::microseconds(micros(*random)));
        ::kill(pid, SIGKILL);
    }
    ::close(ready[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

/// The number of the state the file holds, or -1 when it holds none.
int knownState(const QByteArray& bytes) {
    const QList<QByteArray> words = bytes.split(' ');
    // "w1 w2 ... wn " splits into n words and a last empty piece.
    if (words.isEmpty() || !words.last().isEmpty())
        return bytes.isEmpty() ? 0 : -1;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "w" + QByteArray::number(i + 1))
            return -1;
    }
    return int(words.size() - 1);
}

int optionsState(const QByteArray& bytes) {
    if (bytes.size() != 8 || !bytes.endsWith("TAIL"))
        return -1;
    const auto b = [&](int i) { return int(quint8(bytes[i])); };
    if (b(0) < 1 || b(0) > 200 || b(1) < 1 || b(1) > 200 || b(2) < 1)
        return -1;
    const int n = (b(0) - 1) + 200 * (b(1) - 1) + 40000 * (b(2) - 1);
    return b(3) == 1 + n % 3 ? n : -1;
}

void killRepeatedly(const char* mode, const QByteArray& initial, int (*state)(const QByteArray&), unsigned seed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QString::fromLatin1(mode));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(initial);
    }
    std::mt19937 random(seed);
    int previous = state(initial);
    ASSERT_GE(previous, 0);
    int leftovers = 0;
    constexpr int kKills = 150;
    for (int i = 0; i < kKills; ++i) {
        const int status = run(mode, dir.path(), true, &random);
        // A writer that stopped by itself failed to write.
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << i << ": the writer ended with " << status;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "kill " << i << ": the file is gone";
        const QByteArray bytes = f.readAll();
        const int now = state(bytes);
        ASSERT_GE(now, previous) << "kill " << i << ": " << bytes.right(40).toStdString();
        previous = now;

        const QString name = QString::fromLatin1(mode);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        leftovers += int(before.filter(QLatin1Char('.') + name + QStringLiteral(".quillmere-new-")).size());
        ASSERT_EQ(run("start", dir.path(), false, &random), 0);
        // The file and its lock file, nothing else.
        QStringList after =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        after.removeAll(QLatin1Char('.') + name + QStringLiteral(".quillmere-lock"));
        EXPECT_EQ(after, QStringList{name}) << "kill " << i;
    }
    // The writes went on between the kills.
    EXPECT_GE(previous, kKills / 4);
    std::printf("%s: %d kills, state %d reached, %d temporary files left by kills and removed at start\n", mode, kKills,
                previous, leftovers);
}

TEST(KillWhileWriting, KnownFileHoldsOldOrNewWords) {
    killRepeatedly("known", QByteArray(), knownState, 20261213);
}

TEST(KillWhileWriting, OptionsFileHoldsOldOrNewRecord) {
    killRepeatedly("options", QByteArray("\x01\x01\x01\x01TAIL", 8), optionsState, 4243);
}

// ------------------------------------------------------ writers side by side

// Starts kill_writer with `args` after the program; its pid.
pid_t spawnWriter(const QList<QByteArray>& args) {
    std::vector<char*> argv{const_cast<char*>(QUILL_KILL_WRITER)};
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return ::posix_spawn(&pid, QUILL_KILL_WRITER, nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Runs the writers at once and waits for all; every one must end well.
void runSideBySide(const std::vector<QList<QByteArray>>& writers) {
    std::vector<pid_t> pids;
    for (const QList<QByteArray>& args : writers)
        pids.push_back(spawnWriter(args));
    for (pid_t pid : pids) {
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer ended with " << status;
    }
}

// Runs the known-words writers (each: mode, prefix, count) side by side on a
// file that holds "old "; the file must then hold `expected`, each word once.
void knownWritersSideBySide(const std::vector<QList<QByteArray>>& writers, QSet<QByteArray> expected) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    {
        QFile f(dir.filePath(QStringLiteral("known")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old ");
    }
    std::vector<QList<QByteArray>> runs;
    for (const QList<QByteArray>& w : writers)
        runs.push_back({w[0], folder, w[1], w[2]});
    runSideBySide(runs);

    QFile f(dir.filePath(QStringLiteral("known")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> words = f.readAll().split(' ');
    ASSERT_TRUE(words.last().isEmpty());
    words.removeLast();
    expected.insert("old");
    const QSet<QByteArray> found(words.begin(), words.end());
    EXPECT_EQ(found, expected) << "missing: " << (expected - found).size();
    EXPECT_EQ(words.size(), expected.size()) << "every word once";
}

TEST(WritersSideBySide, NoMarkedWordIsLost) {
    constexpr int kMarks = 40;
    std::vector<QList<QByteArray>> writers;
    QSet<QByteArray> expected;
    for (int w = 0; w < 4; ++w) {
        const QByteArray prefix(1, char('a' + w));
        writers.push_back({"mark", prefix, QByteArray::number(kMarks)});
        for (int i = 1; i <= kMarks; ++i)
            expected.insert(prefix + QByteArray::number(i));
    }
    knownWritersSideBySide(writers, expected);
}

TEST(WritersSideBySide, ImportsOfTheSameWordsWriteEachOnce) {
    // Each writer loaded the known words before the others wrote: only the
    // file read under the lock tells it that a word is there already.
    constexpr int kWords = 40;
    QSet<QByteArray> expected;
    for (int i = 1; i <= kWords; ++i)
        expected.insert(QByteArray("s") + char('a' + i / 26) + char('a' + i % 26));
    knownWritersSideBySide(std::vector<QList<QByteArray>>(4, {"import", "s", QByteArray::number(kWords)}), expected);
}

TEST(WritersSideBySide, OptionsWritersKeepTheTailAndOneWholeRecord) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    {
        QFile f(dir.filePath(QStringLiteral("options")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x01\x01\x01\x01TAIL", 8));
    }
    std::vector<QList<QByteArray>> writers;
    for (int w = 0; w < 4; ++w)
        writers.push_back({"records", folder, QByteArray::number(1000 * (w + 1)), "50"});
    runSideBySide(writers);

    QFile f(dir.filePath(QStringLiteral("options")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const int last = optionsState(f.readAll());
    // The last record one of the writers wrote, after the bytes it kept.
    EXPECT_TRUE(last >= 1000 && last < 5000 && last % 1000 < 50) << last;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("quillmere-new")),
              QStringList());
}

}  // namespace
