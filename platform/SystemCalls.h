#pragma once
// The operating system's file calls, as the programs make them.  Every read
// and write of a file goes through one SystemCalls: FileSystem holds one and
// never calls the system itself, and the Qt-free dictionary engine and the
// counter read through the one their caller hands them.  A test hands in one
// that fixes the order of a folder listing or makes a chosen open, read,
// write, rename or delete fail, or a device that fails part way through.
//
// Paths are the host's bytes as they are (NUL-terminated), no text encoding
// assumed.  Each call returns as the system call of the same name does: -1
// (or a negative count) with errno set on failure.  No Qt here: the
// companion's translate path links this alone.

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace quill {

/// One entry of a folder listing on the host: the name's bytes and its type
/// (a link's `isFolder` tells what it points to).
struct HostEntry {
    std::string name;
    bool isFolder = false;
    bool isLink = false;
};

class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode = 0) = 0;
    virtual int close(int fd) = 0;
    virtual ssize_t read(int fd, void* buffer, size_t n) = 0;
    virtual ssize_t pread(int fd, void* buffer, size_t n, off_t at) = 0;
    virtual ssize_t write(int fd, const void* buffer, size_t n) = 0;
    virtual ssize_t pwrite(int fd, const void* buffer, size_t n, off_t at) = 0;
    virtual int fsync(int fd) = 0;
    virtual int fstat(int fd, struct stat* st) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    /// Clears O_NONBLOCK on an open descriptor.
    virtual int setBlocking(int fd) = 0;
    /// An advisory lock on an open file (LOCK_EX, LOCK_NB, LOCK_UN).
    virtual int flock(int fd, int operation) = 0;

    virtual int stat(const char* path, struct stat* st) = 0;
    virtual int lstat(const char* path, struct stat* st) = 0;
    virtual int access(const char* path, int mode) = 0;
    /// The target of a symbolic link as stored (empty with errno set if none).
    virtual std::string readLink(const char* path) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
    virtual int mkdir(const char* path, mode_t mode) = 0;
    /// The entries of a folder in the order the system gives them, "." and
    /// ".." left out.  0, or -1 with errno set.
    virtual int listFolder(const char* path, std::vector<HostEntry>* entries) = 0;
};

/// The real calls.  Stateless, so every user shares one.
class DiskCalls : public SystemCalls {
public:
    int open(const char* path, int flags, mode_t mode = 0) override;
    int close(int fd) override;
    ssize_t read(int fd, void* buffer, size_t n) override;
    ssize_t pread(int fd, void* buffer, size_t n, off_t at) override;
    ssize_t write(int fd, const void* buffer, size_t n) override;
    ssize_t pwrite(int fd, const void* buffer, size_t n, off_t at) override;
    int fsync(int fd) override;
    int fstat(int fd, struct stat* st) override;
    int fchmod(int fd, mode_t mode) override;
    int setBlocking(int fd) override;
    int flock(int fd, int operation) override;
    int stat(const char* path, struct stat* st) override;
    int lstat(const char* path, struct stat* st) override;
    int access(const char* path, int mode) override;
    std::string readLink(const char* path) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int mkdir(const char* path, mode_t mode) override;
    int listFolder(const char* path, std::vector<HostEntry>* entries) override;

    /// The one shared instance.
    static std::shared_ptr<SystemCalls> shared();
};

}  // namespace quill
