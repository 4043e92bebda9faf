#pragma once
// The advisory lock that every writer of a user's file ("known", "options")
// holds while it reads the current file, writes the new one and renames it
// over: without it two writers (the program and the companion, or two
// companions) that read the same old file would each write their own
// change onto it, and the second rename would drop the first one's.
//
// The lock is flock() on a hidden lock file beside the file,
// ".<name>.quillmere-lock", which stays there (removing it would let a
// writer lock a file that a second writer has already replaced).  Readers
// take no lock: a rename shows them the old file or the new one, whole.

#include <QString>

#include "platform/Outcome.h"

namespace quill {

class FileSystem;

class FileLock {
public:
    explicit FileLock(const FileSystem& fs) : fs_(fs) {}
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// The name of the lock file of the file named `name`.
    static QString lockFileName(const QString& name);

    /// Takes the lock of the file `windowsPath`, waiting for another holder
    /// up to the file system's lockWait().  Fails with a Russian message when
    /// the wait ends or the lock file cannot be made (a folder that cannot be
    /// written, where the file could not be replaced either).
    Outcome acquire(const QString& windowsPath);
    /// One try without waiting; false when another holds the lock or the lock
    /// file cannot be made.
    bool tryAcquire(const QString& windowsPath);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    // Opens the lock file and tries once; 0, or the errno of the failure
    // (EWOULDBLOCK while another holds it).
    int attempt(const QString& windowsPath);

    const FileSystem& fs_;
    int fd_ = -1;
};

}  // namespace quill
