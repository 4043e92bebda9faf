#pragma once
// Runs the built quillmere-cli (QUILL_CLI_PATH, set by the test target) as a
// process and keeps what it printed.

#include <sys/resource.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <csignal>

namespace quill {

struct CliRun {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;  // -1 unless the process ended normally
    QByteArray out;
    QByteArray err;

    /// Standard output cut into lines, without the empty piece after the
    /// last line break.
    QList<QByteArray> lines() const {
        QList<QByteArray> l = out.split('\n');
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    /// Standard error as text.
    QString errors() const { return QString::fromUtf8(err); }
};

/// Starts `p` (set up by the caller) on `program`, writes `input` to its
/// standard input, waits up to `timeoutMs` and keeps what it printed.
inline CliRun startAndCollect(QProcess& p, const QString& program, const QStringList& args, const QByteArray& input,
                              int timeoutMs) {
    p.start(program, args);
    CliRun r;
    if (!p.waitForStarted(30000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    r.finished = p.waitForFinished(timeoutMs);
    r.status = p.exitStatus();
    if (r.finished && r.status == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

/// Runs `program` with `environment` (empty: this process's).  `input` goes
/// to standard input; `fileSizeLimit` > 0 limits the size of the files the
/// process may write (a refused write fails instead of ending it).
inline CliRun runProgram(const QString& program, const QStringList& args, const QByteArray& input = QByteArray(),
                         rlim_t fileSizeLimit = 0, const QProcessEnvironment& environment = QProcessEnvironment()) {
    QProcess p;
    if (!environment.isEmpty())
        p.setProcessEnvironment(environment);
    if (fileSizeLimit > 0) {
        p.setChildProcessModifier([fileSizeLimit] {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = fileSizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
        });
    }
    return startAndCollect(p, program, args, input, 60000);
}

/// The built quillmere-cli, as runProgram runs it.
inline CliRun runCli(const QStringList& args, const QByteArray& input = QByteArray(), rlim_t fileSizeLimit = 0) {
    return runProgram(QStringLiteral(QUILL_CLI_PATH), args, input, fileSizeLimit);
}

}  // namespace quill
