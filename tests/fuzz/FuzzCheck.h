#pragma once
// What the fuzzing harnesses share: a property check that stops the run with
// the input saved, and a scratch folder for harnesses that go through files.

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/FileSystem.h"

#define FUZZ_CHECK(cond, what)                                                                   \
    do {                                                                                         \
        if (!(cond)) {                                                                           \
            std::fprintf(stderr, "property failed: %s (%s:%d): %s\n", #cond, __FILE__, __LINE__, \
                         std::string(what).c_str());                                             \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)

namespace quill::fuzz {

/// The input split at its first 0 byte: the part before and the part after
/// (empty when there is none).
inline std::pair<QByteArray, QByteArray> splitAtZero(const uint8_t* data, size_t size) {
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = all.indexOf('\0');
    if (cut < 0)
        return {all, QByteArray()};
    return {all.left(cut), all.mid(cut + 1)};
}

/// A folder of this process in memory-backed /dev/shm (or the temporary
/// folder), made on first use and removed when the process ends.
inline const QString& scratchFolder() {
    struct Folder {
        QString path;
        Folder() {
            const QString base =
                QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
            path = base + QStringLiteral("/quill-fuzz-%1").arg(::getpid());
            QDir().mkpath(path);
        }
        ~Folder() { QDir(path).removeRecursively(); }
    };
    static const Folder folder;
    return folder.path;
}

/// The file system whose program folder, C:, is scratchFolder().
inline const FileSystem& scratchFileSystem() {
    static const FileSystem fs = [] {
        DriveTable drives;
        drives.map(u'C', scratchFolder());
        FileSystem f(drives);
        f.setProgramFolder(QStringLiteral("C:\\"));
        return f;
    }();
    return fs;
}

/// Writes `bytes` as the scratch folder's file `name`; its host path.
inline QString writeScratchFile(const QString& name, const QByteArray& bytes) {
    const QString host = scratchFolder() + QLatin1Char('/') + name;
    QFile f(host);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), "write");
    return host;
}

}  // namespace quill::fuzz
