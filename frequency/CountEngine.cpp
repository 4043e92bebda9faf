#include "frequency/CountEngine.h"

#include <unistd.h>

#include <QMetaObject>
#include <optional>

#include "frequency/TextSource.h"
#include "frequency/WordCount.h"
#include "platform/FileSystem.h"

namespace quill {
namespace {

// Counts `source`; TotalWords is the caller's to set.
Result<WordRanking> countSource(const FileSystem& fs, const CountSource& source, const CountOptions& options,
                                const KnownIndex* known) {
    TextCounter text{options};
    switch (source.kind) {
        case CountSource::Kind::ProgramPath:
            return countText(fs, source.path, options, known);
        case CountSource::Kind::StandardInput:
            // Streamed block by block; a regular file there is counted as a file.
            return text.countInput(fs.calls(), STDIN_FILENO, source.path, known);
        case CountSource::Kind::HostPath:
            break;
    }
    // A file named on the command line is opened by exactly the path given;
    // a book's extracted text is counted as a text file's bytes are.
    const Result<int> opened = fs.openHostForReading(source.path);
    if (!opened)
        return opened.outcome();
    Result<std::optional<QByteArray>> book = readBook(source.path, source.path, CountOptions{}, &fs.calls());
    Result<WordRanking> counted = !book               ? Result<WordRanking>(book.outcome())
                                  : book->has_value() ? text.countBytes(**book, known)
                                                      : text.countDescriptor(fs.calls(), *opened, source.path, known);
    fs.calls().close(*opened);
    return counted;
}

// The report of a count that ended with `counted`.
CountReport reportOf(Result<WordRanking> counted) {
    CountReport report;
    if (counted) {
        report.status = CountStatus::Done;
        report.ranking = std::make_shared<WordRanking>(std::move(counted).value());
    } else {
        report.status = counted.cancelled() ? CountStatus::Cancelled : CountStatus::Failed;
        report.error = counted.message();
        report.ranking = std::make_shared<WordRanking>();
    }
    return report;
}

}  // namespace

CountEngine::CountEngine(wordCount& module, const FileSystem& fs, CountHooks hooks)
    : module_(module), fs_(fs), hooks_(std::move(hooks)) {}

CountEngine::~CountEngine() {
    stop();
}

CountOptions CountEngine::withHooks(CountOptions options, Job* job) const {
    if (hooks_.blockSize > 0)
        options.blockSize = hooks_.blockSize;
    // The worker's progress goes to the job, where progress() reads it.
    if (job) {
        auto afterBlock = hooks_.afterBlock;
        options.cancel = &job->cancel;
        options.progress = [job, afterBlock](qint64 read, qint64 total) {
            job->totalBytes.store(total, std::memory_order_relaxed);
            job->bytesRead.store(read, std::memory_order_relaxed);
            if (afterBlock)
                afterBlock(job->cancel);
        };
    }
    return options;
}

CountReport CountEngine::count(const CountSource& source, CountOptions options) {
    module_.TotalWords = 0;
    CountReport report = reportOf(countSource(fs_, source, withHooks(std::move(options), nullptr), &module_.Known));
    if (hooks_.done)
        hooks_.done(report.status);
    if (report.status == CountStatus::Done)
        module_.TotalWords = report.ranking->total();
    return report;
}

bool CountEngine::start(const QString& windowsPath, CountOptions options, std::function<void(CountReport)> done) {
    if (job_)
        return false;
    module_.TotalWords = 0;
    auto report = std::make_shared<CountReport>();
    // The known words are only read on the worker: the window rests what
    // writes them while a job runs.
    const KnownIndex* known = &module_.Known;
    const CountSource source = CountSource::programPath(windowsPath);
    return launch(
        [this, report, known, source, options = std::move(options)](Job& job) {
            *report = reportOf(countSource(fs_, source, withHooks(options, &job), known));
            if (hooks_.done)
                hooks_.done(report->status);
        },
        [this, report, done = std::move(done)] {
            if (report->status == CountStatus::Done)
                module_.TotalWords = report->ranking->total();
            done(std::move(*report));
        });
}

bool CountEngine::launch(std::function<void(Job&)> work, std::function<void()> deliverResult) {
    if (job_)
        return false;
    auto job = std::make_shared<Job>();
    job->serial = ++serial_;
    job_ = job;
    const quint64 serial = job->serial;
    Job* j = job.get();
    job->worker = std::thread([this, j, serial, work = std::move(work), deliverResult = std::move(deliverResult)] {
        work(*j);
        // Delivered only while the engine lives: it joins the worker before
        // it goes, and its pending calls go with its receiver.  A job
        // stopped meanwhile was joined and forgotten: its call finds no job
        // of its serial and does nothing.
        QMetaObject::invokeMethod(
            &receiver_, [this, serial, deliverResult] { deliver(serial, deliverResult); }, Qt::QueuedConnection);
    });
    return true;
}

void CountEngine::deliver(quint64 serial, const std::function<void()>& done) {
    if (!job_ || job_->serial != serial)
        return;
    const std::shared_ptr<Job> job = std::move(job_);
    job->worker.join();
    done();  // may start the next job
}

void CountEngine::stop() {
    if (!job_)
        return;
    const std::shared_ptr<Job> job = std::move(job_);
    job->cancel.store(true);
    if (job->worker.joinable())
        job->worker.join();
}

int CountEngine::progress(int steps) const {
    if (!job_)
        return 0;
    const qint64 total = job_->totalBytes.load(std::memory_order_relaxed);
    const qint64 read = job_->bytesRead.load(std::memory_order_relaxed);
    return total > 0 ? int(std::min(read, total) * steps / total) : 0;
}

}  // namespace quill
