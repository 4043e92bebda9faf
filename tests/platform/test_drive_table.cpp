// Windows-style paths onto host folders and back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/DriveTable.h"
#include "tests/platform/QtPrinters.h"

namespace quill {
namespace {

// Drive D is mapped inside drive C's folder, so host paths under media/usb match two drives and
// the tests can check which one wins.
class DriveTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        QDir(root).mkpath(QStringLiteral("media/usb"));
        // The letter is taken without regard to case, so c here is drive C.
        drives.map(u'c', root);  // lower case maps the same drive
        // The folder is given with a closing slash, which must not change the mapping.
        drives.map(u'D', root + QStringLiteral("/media/usb/"));
    }
    QTemporaryDir tmp;
    QString root;
    DriveTable drives;
};

// Dot segments are resolved, and ".." stops at the drive root; a path with no drive letter, or
// with an unmapped one, maps to an empty string.
TEST_F(DriveTableTest, WindowsPathsMapOntoTheDriveFolder) {
    const struct {
        const char* windows;
        QString host;
    } cases[] = {
        {"C:\\", root},
        {"C:", root},
        {"c:\\Docs\\book.txt", root + "/Docs/book.txt"},
        {"C:\\Docs\\\\sub\\\\", root + "/Docs/sub"},  // doubled and closing backslashes
        {"C:/Docs/./sub", root + "/Docs/sub"},
        {"C:\\Docs\\..\\other", root + "/other"},
        {"C:\\..\\..\\etc\\passwd", root + "/etc/passwd"},  // never above the drive's root
        {"C:\\a\\b\\..\\..\\..", root},
        {"D:\\x.txt", root + "/media/usb/x.txt"},
        {"Q:\\x.txt", QString()},  // unmapped drive
        {"\\Docs\\book.txt", QString()},
        {"book.txt", QString()},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drives.toHost(QString::fromUtf8(c.windows)), c.host) << c.windows;
}

// The host path goes to the drive whose folder is its longest match on whole components, so
// usbstick stays on C; paths under no drive give an empty string.
TEST_F(DriveTableTest, HostPathsGetTheClosestDrive) {
    const struct {
        QString host;
        const char* windows;
    } cases[] = {
        {root, "C:\\"},
        {root + "/", "C:\\"},
        {root + "/Docs/book.txt", "C:\\Docs\\book.txt"},
        {root + "/Docs//sub/../book.txt", "C:\\Docs\\book.txt"},
        {root + "/media", "C:\\media"},
        {root + "/media/usb", "D:\\"},  // the longest match wins
        {root + "/media/usb/a/b", "D:\\a\\b"},
        {root + "/media/usbstick", "C:\\media\\usbstick"},  // whole components only
        {QStringLiteral("/"), ""},
        {root + "x/file", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drives.toWindows(c.host), QString::fromUtf8(c.windows)) << c.host.toStdString();

    // With Z: on "/", every host path now has a drive, but C still wins for paths under root
    // because its folder is the longer match.
    drives.map(u'Z', QStringLiteral("/"));
    EXPECT_EQ(drives.toWindows(QStringLiteral("/")), QStringLiteral("Z:\\"));
    EXPECT_EQ(drives.toWindows(QStringLiteral("/etc/hosts")), QStringLiteral("Z:\\etc\\hosts"));
    EXPECT_EQ(drives.toHost(QStringLiteral("Z:\\etc\\hosts")), QStringLiteral("/etc/hosts"));
    EXPECT_EQ(drives.toWindows(root + "/a"), QStringLiteral("C:\\a"));
}

TEST_F(DriveTableTest, RoundTripKeepsNames) {
    for (const char* p : {"C:\\Мои документы\\книга.txt", "D:\\a b\\c", "C:\\x"}) {
        const QString w = QString::fromUtf8(p);
        EXPECT_EQ(drives.toWindows(drives.toHost(w)), w);
    }
}

// Letters come back in upper case; a drive mapped to a missing folder is mapped but not readable.
TEST_F(DriveTableTest, LettersReadabilityAndCurrentFolders) {
    EXPECT_EQ(drives.letters(), (QList<QChar>{u'C', u'D'}));
    EXPECT_TRUE(drives.isMapped(u'd'));
    EXPECT_TRUE(drives.isReadable(u'C'));
    EXPECT_FALSE(drives.isReadable(u'Q'));
    drives.map(u'E', root + QStringLiteral("/missing"));
    EXPECT_FALSE(drives.isReadable(u'E'));

    // A drive's current folder starts at its root; once set, it keeps the case it was given.
    EXPECT_EQ(drives.currentFolder(u'c'), QStringLiteral("C:\\"));
    drives.setCurrentFolder(QStringLiteral("c:\\Docs"));
    EXPECT_EQ(drives.currentFolder(u'C'), QStringLiteral("c:\\Docs"));

    drives.unmap(u'd');
    EXPECT_FALSE(drives.isMapped(u'D'));
    EXPECT_TRUE(drives.toHost(QStringLiteral("D:\\x")).isEmpty());

    // Only the letters A to Z in either case count as drive letters; a digit or a Cyrillic letter
    // gives a null character.
    EXPECT_EQ(DriveTable::driveLetterOf(QStringLiteral("e:\\x")), QChar(u'E'));
    EXPECT_TRUE(DriveTable::driveLetterOf(QStringLiteral("1:\\x")).isNull());
    EXPECT_TRUE(DriveTable::driveLetterOf(QStringLiteral("Ж:\\x")).isNull());
}

TEST(DriveTableNames, EveryHostNameRoundTrips) {
    // Valid UTF-8 reads as itself; any other byte becomes U+DC80..U+DCFF and
    // goes back to the same byte, so a name that is not UTF-8 can be opened.
    const QByteArray names[] = {
        "book.txt",
        "\xd0\x9a\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0.txt",
        "caf\xe9.txt",
        "\xff\xfe",
        "\xc3",
        "a\xed\xa0\x80"
        "b",
        "\xf0\x9f\x98\x80 \xf4\x90\x80\x80",
        "\xe2\x82",
        "\xc0\xaf",
    };
    // Each name must come back as exactly its original bytes, including overlong, cut-off and
    // surrogate-range sequences.
    for (const QByteArray& bytes : names) {
        const QString name = DriveTable::hostName(bytes);
        EXPECT_EQ(DriveTable::hostBytes(name), bytes) << bytes.toHex().constData();
    }
    EXPECT_EQ(DriveTable::hostName("\xd0\x9a\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0"), QStringLiteral("Книга"));
    EXPECT_EQ(DriveTable::hostName("caf\xe9"), QStringLiteral("caf") + QChar(char16_t(0xDCE9)));
    EXPECT_EQ(DriveTable::hostBytes(QStringLiteral("/home/Книга")),
              QByteArray("/home/\xd0\x9a\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0"));
}

// By default C maps to the home folder and Z to the root; A is mapped only where /dev/fd0 exists.
TEST(DriveTableDefaults, HomeIsCAndRootIsZ) {
    const DriveTable d = DriveTable::defaults();
    EXPECT_EQ(d.hostFolder(u'C'), QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(d.hostFolder(u'Z'), QStringLiteral("/"));
    EXPECT_EQ(d.isMapped(u'A'), QFileInfo::exists(QStringLiteral("/dev/fd0")));
}

}  // namespace
}  // namespace quill
