// Windows-style paths onto host folders.  Input: a path (UTF-8).
//
// Properties: a path on a mapped drive never leaves that drive's host folder
// (".." stops at the root), has no "." or ".." component and no doubled
// separator; it maps back to a Windows path that maps to the same host path;
// a path naming no mapped drive maps to nothing.  The same bytes as a host
// file name (any bytes, not only UTF-8) come back unchanged from the name
// they are shown as.
#include "platform/DriveTable.h"
#include "platform/FileSystem.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    static const DriveTable drives = [] {
        DriveTable d;
        d.map(u'C', QStringLiteral("/fuzz/home"));
        d.map(u'D', QStringLiteral("/fuzz/home/media/disk"));  // a drive inside another
        d.map(u'Z', QStringLiteral("/"));
        return d;
    }();
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    FUZZ_CHECK(DriveTable::hostBytes(DriveTable::hostName(raw)) == raw, "host name bytes differ");
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString host = drives.toHost(path);
    const QChar letter = DriveTable::driveLetterOf(path);
    if (letter.isNull() || !drives.isMapped(letter)) {
        FUZZ_CHECK(host.isEmpty(), "a path without a mapped drive mapped");
        return 0;
    }
    const QString root = drives.hostFolder(letter);
    FUZZ_CHECK(host == root || (root == QLatin1String("/") ? host.startsWith(QLatin1Char('/'))
                                                           : host.startsWith(root + QLatin1Char('/'))),
               "left the drive: " + host.toStdString());
    const QStringList parts = host.mid(root.size()).split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& p = parts.at(i);
        FUZZ_CHECK(p != QLatin1String(".") && p != QLatin1String(".."), "dot component in " + host.toStdString());
        FUZZ_CHECK(!p.isEmpty() || i == 0, "empty component");
        FUZZ_CHECK(!p.contains(QLatin1Char('\\')), "backslash in a host component");
    }
    if (host.contains(QChar(0)))
        return 0;  // no host path can hold a 0 character
    const QString back = drives.toWindows(host);
    FUZZ_CHECK(!back.isEmpty(), "no Windows path for " + host.toStdString());
    FUZZ_CHECK(drives.toHost(back) == host, "round trip: " + back.toStdString() + " -> " + host.toStdString());
    return 0;
}
