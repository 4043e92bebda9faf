/*
 * Takes the per-file flock on a hidden lock file beside the target. attempt opens that file once
 * and keeps the descriptor in fd_ across retries, acquire polls it until lockWait() runs out, and
 * release closes the descriptor, which drops the lock.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/FileSystem.h"

namespace quill {
namespace {

// The folder and the name of a Windows path.
QString folderOf(const QString& windowsPath) {
    const qsizetype cut = windowsPath.lastIndexOf(QLatin1Char('\\'));
    // Keeps the closing "\" so that the lock name can be appended directly; a path without one
    // gives an empty folder, and nameOf then gives the whole path.
    return cut < 0 ? QString() : windowsPath.left(cut + 1);
}
QString nameOf(const QString& windowsPath) {
    return windowsPath.mid(windowsPath.lastIndexOf(QLatin1Char('\\')) + 1);
}

}  // namespace

QString FileLock::lockFileName(const QString& name) {
    // For "known" this gives ".known.quillmere-lock".
    return QLatin1Char('.') + name + QStringLiteral(".quillmere-lock");
}

int FileLock::attempt(const QString& windowsPath) {
    if (fd_ < 0) {
        const QString host = fs_.toHost(folderOf(windowsPath) + lockFileName(nameOf(windowsPath)));
        if (host.isEmpty())
            return ENOENT;
        // Never through a link planted in the lock file's place.
        fd_ = fs_.calls().open(DriveTable::hostBytes(host).constData(),
                               O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
        if (fd_ < 0)
            return errno;
    }
    for (;;) {
        // Non-blocking, so a held lock returns EWOULDBLOCK at once and acquire does the waiting;
        // an interrupted call is simply tried again.
        if (fs_.calls().flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

Outcome FileLock::acquire(const QString& windowsPath) {
    // Any lock still held for an earlier file is let go first.
    release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(fs_.lockWait());
    for (;;) {
        const int err = attempt(windowsPath);
        if (err == 0)
            return {};
        // Only a lock that is held is worth waiting for; any other error fails at once and closes
        // the descriptor.
        if (err != EWOULDBLOCK) {
            release();
            return Outcome::failure(
                QStringLiteral("Не удалось записать файл «%1»: %2").arg(windowsPath, errnoText(err)));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            release();
            // Seconds are rounded up: a wait of 2500 ms is shown as 3 s.
            return Outcome::failure(QStringLiteral("Файл «%1» сейчас записывает другая программа (или ещё одна копия "
                                                   "Quillmere), и он не освободился за %2 с. Файл не изменён; "
                                                   "попробуйте ещё раз.")
                                        .arg(windowsPath)
                                        .arg((fs_.lockWait() + 999) / 1000));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool FileLock::tryAcquire(const QString& windowsPath) {
    release();
    if (attempt(windowsPath) == 0)
        return true;
    release();
    return false;
}

void FileLock::release() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0)
        fs_.calls().close(fd_);
    fd_ = -1;
}

}  // namespace quill
