// The options file through read, settle and write.  Input: the file's bytes.
//
// Properties: the record is the first four bytes (0 for missing ones); the
// settled sizes are never 0 and the load mode code is 1..3 with its text;
// writing puts the settled record at the start, keeps every byte after the
// fourth, and reads back as written.  A file that cannot be opened for
// writing (a shared install) gives the same record.
#include <fcntl.h>

#include <QFile>
#include <cerrno>

#include "settings/Bgn.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// The disk as a user without write permission sees it.
class ReadOnlyCalls : public quill::DiskCalls {
public:
    int open(const char* path, int flags, mode_t mode) override {
        if ((flags & O_ACCMODE) != O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return DiskCalls::open(path, flags, mode);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    static const FileSystem fs = [] {
        DriveTable drives;
        drives.map(u'C', fuzz::scratchFolder());
        FileSystem f(drives);
        f.setProgramFolder(QStringLiteral("C:\\"));
        return f;
    }();
    const QString host = fuzz::scratchFolder() + QStringLiteral("/options");
    {
        QFile f(host);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(file) == file.size(), "write");
    }
    static const FileSystem readOnly = [] {
        DriveTable drives;
        drives.map(u'C', fuzz::scratchFolder());
        FileSystem f(drives, std::make_shared<ReadOnlyCalls>());
        f.setProgramFolder(QStringLiteral("C:\\"));
        return f;
    }();
    Bgn bgn(fs);
    const Outcome read = bgn.readOptions();
    FUZZ_CHECK(read.ok(), read.message().toStdString());
    QByteArray record = file.left(4);
    record.resize(4, '\0');
    FUZZ_CHECK(bgn.Options.toBytes() == record, "record");
    Bgn shared(readOnly);
    const Outcome readShared = shared.readOptions();
    FUZZ_CHECK(readShared.ok(), readShared.message().toStdString());
    FUZZ_CHECK(shared.Options.toBytes() == record, "record of a file that cannot be written");
    bgn.settleDefaults();
    const Options& o = bgn.Options;
    FUZZ_CHECK(o.TextBoxFontSize && o.LabelFontSize && o.ButtonFontSize, "a size of 0");
    FUZZ_CHECK(o.LoadModeCode >= 1 && o.LoadModeCode <= 3, "load mode code");
    FUZZ_CHECK(bgn.LoadMode == loadModeText(o.LoadModeCode) && !bgn.LoadMode.isEmpty(), "load mode text");
    for (int i = 0; i < 4 && i < file.size(); ++i) {
        const quint8 b = quint8(file[i]);
        const quint8 settled = quint8(o.toBytes()[i]);
        FUZZ_CHECK(b == 0 || settled == b || (i == 3 && b > 3), "a set byte changed");
    }

    const Outcome written = bgn.writeOptions();
    FUZZ_CHECK(written.ok(), written.message().toStdString());
    QFile f(host);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly), "read back");
    const QByteArray after = f.readAll();
    FUZZ_CHECK(after.size() == std::max<qsizetype>(4, file.size()), "length");
    FUZZ_CHECK(after.left(4) == o.toBytes() && after.mid(4) == file.mid(4), "bytes after the record");

    Bgn again(fs);
    const Outcome readAgain = again.readOptions();
    FUZZ_CHECK(readAgain.ok(), readAgain.message().toStdString());
    FUZZ_CHECK(again.Options.toBytes() == o.toBytes(), "reads back differently");
    return 0;
}
