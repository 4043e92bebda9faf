#pragma once
// Reading zip containers (EPUB, DOCX, ODT, .fb2.zip) through libzip, with
// bounds against zip bombs: an entry is inflated a block at a time into the
// caller's consumer, and the bytes it gives are counted against the entry's
// bound, the archive's bound and the entry's compression ratio, whatever its
// header claims.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "platform/Outcome.h"
#include "texts/BookText.h"

struct zip;

namespace quill {

class ZipArchive {
public:
    explicit ZipArchive(const TextLimits& limits, const std::atomic<bool>* cancel = nullptr)
        : limits_(limits), cancel_(cancel) {}
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    /// Opens the archive (the path's bytes as DriveTable::hostBytes gives
    /// them); a failure with a Russian reason when it is none.
    Outcome open(const QString& hostPath);
    /// The entries' names, in the archive's order.
    QStringList names() const;
    bool contains(const QString& name) const;

    /// Inflates entry `name` into `consume` a block at a time; a failure
    /// `consume` returns stops the read and is its outcome.  A failure with
    /// a Russian reason when the entry is missing, encrypted, damaged or
    /// unpacks to more than the bounds allow; a cancellation once the cancel
    /// flag is set.
    Outcome read(const QString& name, const std::function<Outcome(const char*, qsizetype)>& consume);
    /// The whole of a small entry (at most `maxBytes`).
    Result<QByteArray> readAll(const QString& name, qint64 maxBytes);

private:
    TextLimits limits_;
    const std::atomic<bool>* cancel_;
    zip* archive_ = nullptr;
    qint64 unpacked_ = 0;  // bytes inflated from the archive so far
};

}  // namespace quill
