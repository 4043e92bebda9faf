// Writes of "known" and "options" killed at random moments: the file always
// holds the content before or after one write, never less, and the next
// start leaves no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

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

        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        leftovers += int(before.size() - 1);
        ASSERT_EQ(run("start", dir.path(), false, &random), 0);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QString::fromLatin1(mode)})
            << "kill " << i;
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

}  // namespace
