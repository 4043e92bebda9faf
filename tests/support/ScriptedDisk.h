#pragma once
// The real disk calls with a script on top: chosen calls on chosen paths fail
// with a chosen error, a chosen file reads as a device that fails part way
// through, and folder listings come in an order the test fixes instead of the
// order the file system happens to give.  Everything not scripted goes to the
// disk as it is.

#include <QString>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DriveTable.h"
#include "platform/SystemCalls.h"

namespace quill::test {

class ScriptedDisk : public DiskCalls {
public:
    enum class Call { Open, Read, Write, Rename, Unlink, Mkdir, List };

    /// Every later `call` on the host path `hostPath` fails with `err`.  A
    /// Read or Write rule covers the calls on a descriptor opened on that
    /// path; Open and Write rules also cover the temporary file a replacement
    /// writes beside it (".<name>.quillmere-new-XXXXXX"); a Rename rule
    /// matches the rename's destination.
    void fail(Call call, const QString& hostPath, int err = EIO) {
        std::lock_guard lock(mutex_);
        rules_.push_back({call, DriveTable::hostBytes(hostPath), err});
    }
    /// The file at `hostPath` reads as a device that fails at byte
    /// `failAt`: its first `failAt` bytes read as they are, and a read that
    /// starts there or beyond fails with `err` (one that would run past it is
    /// cut short there, as a device returns what it got before the fault).
    void failReadsAt(const QString& hostPath, qint64 failAt, int err = EIO) {
        std::lock_guard lock(mutex_);
        faultyReads_[DriveTable::hostBytes(hostPath).toStdString()] = {failAt, err};
    }
    /// Takes the descriptor `fd`, opened elsewhere (standard input), for one
    /// opened on `hostPath` at its start, so the rules on that path cover it.
    void adopt(int fd, const QString& hostPath) {
        std::lock_guard lock(mutex_);
        opened_[fd] = {DriveTable::hostBytes(hostPath), 0, 0};
    }
    /// Writes to the file at `hostPath`, or to the temporary file a
    /// replacement writes beside it, fail with `err` once `failAt` bytes have
    /// gone into that file; one that would run past it is cut short there,
    /// as a disk that fills up takes what fits.
    void failWritesAt(const QString& hostPath, qint64 failAt, int err = ENOSPC) {
        std::lock_guard lock(mutex_);
        faultyWrites_.push_back({{Call::Write, DriveTable::hostBytes(hostPath), err}, failAt});
    }
    void clearFailures() {
        std::lock_guard lock(mutex_);
        rules_.clear();
        faultyReads_.clear();
        faultyWrites_.clear();
    }
    /// How many calls failed by the script so far.
    int failures() const {
        std::lock_guard lock(mutex_);
        return failures_;
    }

    /// Listings sorted (stably) by this "comes before" of names; the disk's
    /// own order while it is empty.
    std::function<bool(const QString&, const QString&)> listingOrder;

    /// Called with the host path before each open goes to the disk (a test
    /// acts at a chosen moment of a load: types, say, while it runs).
    std::function<void(const QString&)> beforeOpen;

    int open(const char* path, int flags, mode_t mode = 0) override {
        if (beforeOpen)
            beforeOpen(DriveTable::hostName(QByteArray(path)));
        if (int err = scripted(Call::Open, path); err != 0)
            return refuse(err);
        const int fd = DiskCalls::open(path, flags, mode);
        if (fd >= 0) {
            std::lock_guard lock(mutex_);
            opened_[fd] = {path, 0, 0};
        }
        return fd;
    }
    int close(int fd) override {
        {
            std::lock_guard lock(mutex_);
            opened_.erase(fd);
        }
        return DiskCalls::close(fd);
    }
    ssize_t read(int fd, void* buffer, size_t n) override {
        if (int err = scriptedOn(Call::Read, fd); err != 0)
            return refuse(err);
        // A faulty device's position is where the last read ended.
        qint64 at = 0;
        if (int err = faultOn(fd, -1, &at, &n); err != 0)
            return refuse(err);
        const ssize_t got = DiskCalls::read(fd, buffer, n);
        if (got > 0)
            advance(fd, at + got);
        return got;
    }
    ssize_t pread(int fd, void* buffer, size_t n, off_t at) override {
        if (int err = scriptedOn(Call::Read, fd); err != 0)
            return refuse(err);
        qint64 from = 0;
        if (int err = faultOn(fd, qint64(at), &from, &n); err != 0)
            return refuse(err);
        return DiskCalls::pread(fd, buffer, n, at);
    }
    ssize_t write(int fd, const void* buffer, size_t n) override {
        if (int err = scriptedOn(Call::Write, fd); err != 0)
            return refuse(err);
        if (int err = fullOn(fd, &n); err != 0)
            return refuse(err);
        const ssize_t put = DiskCalls::write(fd, buffer, n);
        if (put > 0) {
            std::lock_guard lock(mutex_);
            if (const auto it = opened_.find(fd); it != opened_.end())
                it->second.written += put;
        }
        return put;
    }
    ssize_t pwrite(int fd, const void* buffer, size_t n, off_t at) override {
        if (int err = scriptedOn(Call::Write, fd); err != 0)
            return refuse(err);
        return DiskCalls::pwrite(fd, buffer, n, at);
    }
    int rename(const char* from, const char* to) override {
        if (int err = scripted(Call::Rename, to); err != 0)
            return refuse(err);
        return DiskCalls::rename(from, to);
    }
    int unlink(const char* path) override {
        if (int err = scripted(Call::Unlink, path); err != 0)
            return refuse(err);
        return DiskCalls::unlink(path);
    }
    int mkdir(const char* path, mode_t mode) override {
        if (int err = scripted(Call::Mkdir, path); err != 0)
            return refuse(err);
        return DiskCalls::mkdir(path, mode);
    }
    int listFolder(const char* path, std::vector<HostEntry>* entries) override {
        if (int err = scripted(Call::List, path); err != 0)
            return refuse(err);
        const int result = DiskCalls::listFolder(path, entries);
        if (result == 0 && listingOrder)
            std::stable_sort(entries->begin(), entries->end(), [this](const HostEntry& a, const HostEntry& b) {
                return listingOrder(DriveTable::hostName(QByteArray::fromStdString(a.name)),
                                    DriveTable::hostName(QByteArray::fromStdString(b.name)));
            });
        return result;
    }

private:
    struct Rule {
        Call call;
        QByteArray path;
        int err;
    };
    struct Fault {
        qint64 at;
        int err;
    };
    struct Opened {
        QByteArray path;
        qint64 position;     // where the next read() starts
        qint64 written = 0;  // by write()
    };
    struct FullDisk {
        Rule rule;
        qint64 at;
    };

    static int refuse(int err) {
        errno = err;
        return -1;
    }

    // The error a rule gives `call` on `path`, or 0.
    int scripted(Call call, const QByteArray& path) {
        std::lock_guard lock(mutex_);
        for (const Rule& r : rules_) {
            if (r.call == call && matches(r, path)) {
                ++failures_;
                return r.err;
            }
        }
        return 0;
    }
    int scriptedOn(Call call, int fd) {
        QByteArray path;
        {
            std::lock_guard lock(mutex_);
            const auto it = opened_.find(fd);
            if (it == opened_.end())
                return 0;
            path = it->second.path;
        }
        return scripted(call, path);
    }
    // A faulty device's answer to a read of `*n` bytes at `at` (-1: at the
    // descriptor's position, handed back in `*from`): the error, or 0 with
    // `*n` cut to what lies before the fault.
    int faultOn(int fd, qint64 at, qint64* from, size_t* n) {
        std::lock_guard lock(mutex_);
        const auto it = opened_.find(fd);
        if (it == opened_.end())
            return 0;
        *from = at < 0 ? it->second.position : at;
        const auto fault = faultyReads_.find(it->second.path.toStdString());
        if (fault == faultyReads_.end() || *n == 0)
            return 0;
        if (*from >= fault->second.at) {
            ++failures_;
            return fault->second.err;
        }
        *n = size_t(std::min<qint64>(qint64(*n), fault->second.at - *from));
        return 0;
    }
    // A filling disk's answer to a write of `*n` bytes on `fd`: the error
    // once the file has its share, or 0 with `*n` cut to what still fits.
    int fullOn(int fd, size_t* n) {
        std::lock_guard lock(mutex_);
        const auto it = opened_.find(fd);
        if (it == opened_.end() || *n == 0)
            return 0;
        for (const FullDisk& f : faultyWrites_) {
            if (!matches(f.rule, it->second.path))
                continue;
            if (it->second.written >= f.at) {
                ++failures_;
                return f.rule.err;
            }
            *n = size_t(std::min<qint64>(qint64(*n), f.at - it->second.written));
        }
        return 0;
    }
    void advance(int fd, qint64 position) {
        std::lock_guard lock(mutex_);
        if (const auto it = opened_.find(fd); it != opened_.end())
            it->second.position = position;
    }
    static bool matches(const Rule& r, const QByteArray& path) {
        if (path == r.path)
            return true;
        // The temporary file of a replacement: ".<name>.quillmere-new-" and
        // six characters beside the file.
        if (r.call != Call::Write && r.call != Call::Open)
            return false;
        const qsizetype slash = r.path.lastIndexOf('/');
        const QByteArray prefix = r.path.left(slash + 1) + '.' + r.path.mid(slash + 1) + ".quillmere-new-";
        return path.size() == prefix.size() + 6 && path.startsWith(prefix);
    }

    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::map<int, Opened> opened_;
    std::map<std::string, Fault> faultyReads_;
    std::vector<FullDisk> faultyWrites_;
    int failures_ = 0;
};

}  // namespace quill::test
