#pragma once
// One count of a text, run the same way for the word list window and the
// companion: the engine opens the text (a file through the program's drives,
// a host file, a book, standard input), counts it with TextCounter, leaves
// the known words of the `wordCount` module out and sets its TotalWords.
//
//   companion:  CountEngine::count(source, options)       on the calling thread
//   window:     CountEngine::start(path, options, done)   on a worker thread;
//               `done` runs later on the thread that called start, with the
//               report; progress() and stop() meanwhile.
//               CountEngine::startWork(work, done)        any other long job
//               on the same worker ("Формы вместе" groups there), reported
//               the same way.
//
// One job runs at a time.  A job that was stopped never reports: stop()
// sets its cancel flag, waits for the worker and forgets it.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "frequency/TextCount.h"

namespace quill {

class wordCount;
class FileSystem;

/// What a test puts into every count of an engine (the word list windows
/// get theirs from Program::countHooks): a test holds the worker in
/// afterBlock until the cancel flag is set, so the count is certainly still
/// running when the test acts.
struct CountHooks {
    qsizetype blockSize = 0;  // bytes per read; 0: the counter's own
    /// Run on the worker after every block it has read.
    std::function<void(const std::atomic<bool>& cancel)> afterBlock;
    /// Run on the worker as a count ends, with its status.
    std::function<void(CountStatus)> done;
    /// Run on the worker before a job of startWork (the grouping of "Формы
    /// вместе") begins.
    std::function<void(const std::atomic<bool>& cancel)> beforeWork;
};

/// Where the text of a count comes from.
struct CountSource {
    enum class Kind { ProgramPath, HostPath, StandardInput };
    Kind kind = Kind::ProgramPath;
    QString path;  // a drive-letter path, a host path, or the name of standard input
    static CountSource programPath(const QString& windowsPath) { return {Kind::ProgramPath, windowsPath}; }
    static CountSource hostPath(const QString& path) { return {Kind::HostPath, path}; }
    static CountSource standardInput(const QString& name) { return {Kind::StandardInput, name}; }
};

/// What a count reports.
struct CountReport {
    CountStatus status = CountStatus::Failed;
    /// Why the text could not be counted (Failed), in Russian.
    QString error;
    /// The ranked list, when Done.
    std::shared_ptr<WordRanking> ranking;

    bool ok() const { return status == CountStatus::Done; }
    /// Empty unless Failed.
    const QString& message() const { return error; }
};

class CountEngine {
public:
    /// Counts with the known words of `module` left out and sets its
    /// TotalWords; files named by drive-letter paths are read through `fs`.
    CountEngine(wordCount& module, const FileSystem& fs, CountHooks hooks = {});
    ~CountEngine();
    CountEngine(const CountEngine&) = delete;
    CountEngine& operator=(const CountEngine&) = delete;

    /// Counts `source` on the calling thread.  TotalWords is 0 until the
    /// count is done, then the text's number of words.
    CountReport count(const CountSource& source, CountOptions options);

    /// Starts counting the text file or book at `windowsPath` on the worker
    /// and returns; `done` runs on this thread once the count has ended
    /// (TotalWords set by then).  The known words are only read meanwhile.
    /// False (nothing started) while a job runs.
    bool start(const QString& windowsPath, CountOptions options, std::function<void(CountReport)> done);

    /// Runs `work` on the worker and hands its result to `done` on this
    /// thread.  `work` gets the job's cancel flag.  False while a job runs.
    template <class T>
    bool startWork(std::function<T(const std::atomic<bool>& cancel)> work, std::function<void(T)> done) {
        auto result = std::make_shared<std::optional<T>>();
        return launch(
            [work = std::move(work), result, before = hooks_.beforeWork](Job& job) {
                if (before)
                    before(job.cancel);
                result->emplace(work(job.cancel));
            },
            [done = std::move(done), result] { done(std::move(**result)); });
    }

    /// True from a start until its report is handed over or the job stopped.
    bool running() const { return job_ != nullptr; }
    /// Stops the running job, if any: sets its cancel flag and waits for the
    /// worker to end.  Its `done` is never called.
    void stop();
    /// The share of the running count's text read so far, in `steps`ths.
    int progress(int steps) const;

private:
    struct Job {
        quint64 serial = 0;
        std::atomic<bool> cancel{false};
        std::atomic<qint64> bytesRead{0};
        std::atomic<qint64> totalBytes{0};
        std::thread worker;
    };
    bool launch(std::function<void(Job&)> work, std::function<void()> deliver);
    void deliver(quint64 serial, const std::function<void()>& done);
    CountOptions withHooks(CountOptions options, Job* job) const;

    wordCount& module_;
    const FileSystem& fs_;
    CountHooks hooks_;
    std::shared_ptr<Job> job_;
    quint64 serial_ = 0;
    /// Where reports are delivered: the thread that made the engine.  Its
    /// pending calls go with it.
    QObject receiver_;
};

}  // namespace quill
