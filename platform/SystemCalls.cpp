#include "platform/SystemCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace quill {

int DiskCalls::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int DiskCalls::close(int fd) {
    return ::close(fd);
}
ssize_t DiskCalls::read(int fd, void* buffer, size_t n) {
    return ::read(fd, buffer, n);
}
ssize_t DiskCalls::pread(int fd, void* buffer, size_t n, off_t at) {
    return ::pread(fd, buffer, n, at);
}
ssize_t DiskCalls::write(int fd, const void* buffer, size_t n) {
    return ::write(fd, buffer, n);
}
ssize_t DiskCalls::pwrite(int fd, const void* buffer, size_t n, off_t at) {
    return ::pwrite(fd, buffer, n, at);
}
int DiskCalls::fsync(int fd) {
    return ::fsync(fd);
}
int DiskCalls::fstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
int DiskCalls::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int DiskCalls::setBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags < 0 ? -1 : ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

int DiskCalls::flock(int fd, int operation) {
    return ::flock(fd, operation);
}

int DiskCalls::stat(const char* path, struct stat* st) {
    return ::stat(path, st);
}
int DiskCalls::lstat(const char* path, struct stat* st) {
    return ::lstat(path, st);
}
int DiskCalls::access(const char* path, int mode) {
    return ::access(path, mode);
}

std::string DiskCalls::readLink(const char* path) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path, target.data(), target.size());
        if (n < 0)
            return std::string();
        if (size_t(n) < target.size()) {
            target.resize(size_t(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

int DiskCalls::rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int DiskCalls::unlink(const char* path) {
    return ::unlink(path);
}
int DiskCalls::mkdir(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}

// Uses the directory's own type field, so no metadata call per entry except
// where the file system leaves the type unknown and for links.
int DiskCalls::listFolder(const char* path, std::vector<HostEntry>* entries) {
    entries->clear();
    DIR* d = ::opendir(path);
    if (!d)
        return -1;
    const int dfd = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        HostEntry he;
        he.name = n;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_LNK) {
            he.isLink = true;
            struct stat st {};
            he.isFolder = ::fstatat(dfd, n, &st, 0) == 0 && S_ISDIR(st.st_mode);
        } else {
            he.isFolder = type == DT_DIR;
        }
        entries->push_back(std::move(he));
    }
    ::closedir(d);
    return 0;
}

std::shared_ptr<SystemCalls> DiskCalls::shared() {
    static const std::shared_ptr<SystemCalls> disk = std::make_shared<DiskCalls>();
    return disk;
}

}  // namespace quill
