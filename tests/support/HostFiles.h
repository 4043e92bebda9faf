#pragma once
// Files the tests write and read by host path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace quill {

/// Writes `bytes` as the whole file at `path`, making its folder first;
/// false when the file cannot be written.
[[nodiscard]] inline bool writeHostFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

/// The whole file at `path`, or "<unreadable>".
inline QByteArray readHostFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace quill
