// The installer's desktop search over a generated tree of 100,000 folders on
// drive C:, next to `find -type d` walking the same tree.  The tree is made
// once in a temporary folder; both walks run with the tree in the page cache.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "platform/FileSystem.h"
#include "setup/DesktopSearch.h"

extern char** environ;

namespace {

constexpr int kFolders = 100000;
constexpr int kFanOut = 10;

// Breadth first, ten sub-folders each, until kFolders exist; the desktop
// folders lie deep in the last branches, as a user's would below others.
class Tree {
public:
    Tree() {
        std::deque<QByteArray> queue{QFile::encodeName(dir_.path())};
        int made = 0;
        while (made < kFolders) {
            const QByteArray parent = queue.front();
            queue.pop_front();
            for (int i = 0; i < kFanOut && made < kFolders; ++i, ++made) {
                const QByteArray child = parent + "/folder" + QByteArray::number(i);
                ::mkdir(child.constData(), 0755);
                queue.push_back(child);
            }
        }
        QDir().mkpath(dir_.path() + QStringLiteral("/folder9/folder9/folder9/Рабочий стол"));
        QDir().mkpath(dir_.path() + QStringLiteral("/folder9/folder9/folder8/Desktop"));
    }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

const Tree& tree() {
    static const Tree t;
    return t;
}

void BM_DesktopSearch(benchmark::State& state) {
    quill::DriveTable drives;
    drives.map(u'C', tree().root());
    const quill::FileSystem fs(drives);
    QString found;
    for (auto _ : state) {
        // As the installation step does: one walk per name.
        QString path = QStringLiteral("C:\\");
        quill::DesktopSearch(fs, found).FindFolderNamed(path, QStringLiteral("Рабочий стол"));
        path = QStringLiteral("C:\\");
        quill::DesktopSearch(fs, found).FindFolderNamed(path, QStringLiteral("Desktop"));
        benchmark::DoNotOptimize(found);
    }
    if (found != QStringLiteral("C:\\folder9\\folder9\\folder8\\Desktop"))
        state.SkipWithError("the search did not find the desktop folder");
    state.SetItemsProcessed(state.iterations() * 2 * kFolders);
    state.SetLabel("two walks, as the installation step");
}
BENCHMARK(BM_DesktopSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindTypeD(benchmark::State& state) {
    const QByteArray root = QFile::encodeName(tree().root());
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(root.constData()), const_cast<char*>("-type"),
                    const_cast<char*>("d"), nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "find", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (rc != 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("find failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFolders);
    state.SetLabel("one walk");
}
// Real time: the walk happens in the child process.
BENCHMARK(BM_FindTypeD)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
