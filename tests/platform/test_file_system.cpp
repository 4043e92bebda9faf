// Binary files, whole-file replacement and folder objects on a temporary drive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/FileSystem.h"
#include "tests/platform/QtPrinters.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::TempDrive;

// Returns true when any character lies in U+0410..U+044F, the basic Cyrillic capitals and small
// letters. One such letter anywhere is enough, so a message that is Russian text around a Latin
// path still counts.
bool isRussian(const QString& message) {
    return std::any_of(message.begin(), message.end(),
                       [](QChar c) { return c.unicode() >= 0x0410 && c.unicode() <= 0x044F; });
}

// Opening a missing name creates it with length 0, and the host file remains after close. Opening
// an existing file must not truncate it. This is checked both through the object and on the host
// after close. The same BinaryFile is reused, so close must leave it ready to open again.
TEST(BinaryFile, OpenCreatesAMissingFileEmptyAndKeepsAnExistingOne) {
    TempDrive d;
    BinaryFile f(d.fs);
    // Program paths are written Windows-style. TempDrive maps C:\Quillmere to a host folder that
    // programFile names.
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\new")));
    EXPECT_EQ(f.length(), 0);
    f.close();
    EXPECT_TRUE(QFileInfo(d.programFile(QStringLiteral("new"))).isFile());

    d.writeProgramFile(QStringLiteral("old"), "abcdef");
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\old")));
    EXPECT_EQ(f.length(), 6);
    EXPECT_EQ(f.readRecord(6).value(), QByteArray("abcdef"));
    f.close();
    EXPECT_EQ(d.readProgramFile(QStringLiteral("old")), QByteArray("abcdef"));
}

// readRecord(n) gives n bytes even past the end, filling the missing tail with zero bytes without
// growing the file. writeRecord overwrites from the current position and keeps any later bytes.
TEST(BinaryFile, RecordsPadWithZeroAndNeverShortenTheFile) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("two"), QByteArray("\x0C\x09", 2));
    BinaryFile f(d.fs);
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\two")));
    // The file holds 2 bytes, so a 4-byte record is those two bytes plus two zeros.
    EXPECT_EQ(f.readRecord(4).value(), QByteArray("\x0C\x09\0\0", 4));
    EXPECT_EQ(f.length(), 2);  // reading does not grow it
    f.close();

    d.writeProgramFile(QStringLiteral("six"), "ABCDEF");
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\six")));
    EXPECT_TRUE(f.writeRecord("wxyz"));
    EXPECT_TRUE(f.write("!"));  // at the current position, after the record
    f.close();
    // "ABCDEF" with "wxyz" written at 0 and "!" at 4 leaves "wxyz!F". The length stays 6, and the
    // last original byte is kept.
    EXPECT_EQ(d.readProgramFile(QStringLiteral("six")), QByteArray("wxyz!F"));

    // The reopened file starts at position 0, so the record lands at the start. Writing 4 bytes
    // into the 2-byte file grows it to exactly 4.
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\two")));
    EXPECT_TRUE(f.writeRecord(QByteArray("\x01\x02\x03\x04", 4)));
    f.close();
    EXPECT_EQ(d.readProgramFile(QStringLiteral("two")), QByteArray("\x01\x02\x03\x04", 4));
}

// Three failing opens: a missing parent folder, a path that is a folder, and a drive letter
// TempDrive does not map. Each gives a false Outcome with a Russian message quoting the path as
// given, and leaves the object closed.
TEST(BinaryFile, OpenFailuresAreReportedInRussian) {
    TempDrive d;
    BinaryFile f(d.fs);
    for (const char* path : {"C:\\NoSuchFolder\\options", "C:\\Quillmere", "Q:\\options"}) {
        const Outcome opened = f.open(QString::fromUtf8(path));
        const QString error = opened.message();
        EXPECT_FALSE(opened) << path;
        EXPECT_FALSE(f.isOpen());
        EXPECT_TRUE(isRussian(error)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(path))) << error.toStdString();
    }
    // Open creates a missing file but never the missing folders on its way.
    EXPECT_FALSE(QFileInfo::exists(d.host(QStringLiteral("C:\\NoSuchFolder"))));
}

// replaceFile puts a new file at the name instead of rewriting the old file's bytes. The hard link
// shares the old file's data, so list.bak reading "old content" afterwards proves the name now
// points to another file. The listing, hidden entries included, must hold only the two names.
TEST(FileSystem, ReplaceFileSwapsInAWholeNewFile) {
    TempDrive d;
    const QString path = QStringLiteral("C:\\Quillmere\\list.txt");
    d.writeProgramFile(QStringLiteral("list.txt"), "old content");
    // A second name for the old file: an in-place rewrite would change it too.
    ASSERT_EQ(::link(QFile::encodeName(d.host(path)).constData(),
                     QFile::encodeName(d.programFile(QStringLiteral("list.bak"))).constData()),
              0);

    // "new" is shorter than "old content", so reading back exactly "new" also shows no old tail is
    // left.
    ASSERT_TRUE(d.fs.replaceFile(path, "new"));
    EXPECT_EQ(d.readProgramFile(QStringLiteral("list.txt")), QByteArray("new"));
    EXPECT_EQ(d.readProgramFile(QStringLiteral("list.bak")), QByteArray("old content"));
    EXPECT_EQ(QDir(d.programFile(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("list.bak"), QStringLiteral("list.txt")}));  // no temporary left

    // Three failures: a folder, a missing parent folder and a path ending in a separator. Each
    // gives a false Outcome; the first two are also checked for Russian text.
    Outcome o = d.fs.replaceFile(QStringLiteral("C:\\Quillmere"), "x");  // a folder
    EXPECT_FALSE(o);
    EXPECT_TRUE(isRussian(o.message()));
    o = d.fs.replaceFile(QStringLiteral("C:\\Missing\\a.txt"), "x");
    EXPECT_FALSE(o);
    EXPECT_TRUE(isRussian(o.message()));
    EXPECT_FALSE(d.fs.replaceFile(QStringLiteral("C:\\Quillmere\\"), "x"));
}

// `follows` is true only for ReplaceTarget. With Replace, the symbolic link is swapped for a
// regular file and target.txt keeps "old". With ReplaceTarget, the link stays and the new content
// reaches the target, so both names read "new".
TEST(FileSystem, ReplaceFileTreatsALinkAtTheNameAsAsked) {
    // The program's own files replace the link; a file the user chose to save
    // over keeps the link and replaces what it points to.
    for (const auto link : {FileSystem::AtLink::Replace, FileSystem::AtLink::ReplaceTarget}) {
        const bool follows = link == FileSystem::AtLink::ReplaceTarget;
        TempDrive d;
        d.writeProgramFile(QStringLiteral("target.txt"), "old");
        // The link target is relative, so it resolves inside the program folder.
        ASSERT_TRUE(QFile::link(QStringLiteral("target.txt"), d.programFile(QStringLiteral("list.txt"))));
        ASSERT_TRUE(d.fs.replaceFile(QStringLiteral("C:\\Quillmere\\list.txt"), "new", link));
        EXPECT_EQ(QFileInfo(d.programFile(QStringLiteral("list.txt"))).isSymLink(), follows) << follows;
        EXPECT_EQ(d.readProgramFile(QStringLiteral("list.txt")), QByteArray("new")) << follows;
        EXPECT_EQ(d.readProgramFile(QStringLiteral("target.txt")), QByteArray(follows ? "new" : "old")) << follows;
    }
}

// A replacement that fails at any step keeps the old file whole, leaves no
// temporary file behind and says which file and why, in Russian.
TEST(FileSystem, AFailedReplacementKeepsTheOldFile) {
    using Call = test::ScriptedDisk::Call;
    // Each case makes one scripted disk call fail with an errno: ENOSPC on write, EACCES on
    // rename, EROFS on opening the temporary file. The expected message is the fixed prefix
    // quoting the program path, then the reason for that errno. failures() equal to 1 proves the
    // scripted failure was actually reached.
    const struct {
        const char* name;
        Call call;
        int err;
        const char* reason;
    } cases[] = {
        {"write", Call::Write, ENOSPC, "на диске нет места"},
        {"rename", Call::Rename, EACCES, "доступ запрещён"},
        {"temporary file", Call::Open, EROFS, "диск только для чтения"},
    };
    for (const auto& c : cases) {
        TempDrive d;
        d.writeProgramFile(QStringLiteral("known"), "old words ");
        const QString host = d.programFile(QStringLiteral("known"));
        d.disk->fail(c.call, host, c.err);
        const Outcome o = d.fs.replaceFile(QStringLiteral("C:\\Quillmere\\known"), "old words new ");
        EXPECT_FALSE(o) << c.name;
        EXPECT_EQ(d.disk->failures(), 1) << c.name;
        EXPECT_EQ(o.message(),
                  QStringLiteral("Не удалось записать файл «C:\\Quillmere\\known»: ") + QString::fromUtf8(c.reason))
            << c.name;
        // The old bytes must be intact, and the listing must hold only "known", so no partial or
        // temporary file remains.
        EXPECT_EQ(d.readProgramFile(QStringLiteral("known")), QByteArray("old words ")) << c.name;
        EXPECT_EQ(QDir(d.programFile(QString())).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("known")})
            << c.name;
    }
}

// An EIO on read makes readFile fail with a message naming the program path and the reason. The
// same scripted failure affects BinaryFile: open still succeeds, but readRecord(4) gives an empty
// result.
TEST(FileSystem, AFailedReadGivesNoContent) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("options"), "\x0A\x07\x09\x02");
    d.disk->fail(test::ScriptedDisk::Call::Read, d.programFile(QStringLiteral("options")), EIO);
    const Result<QByteArray> read = d.fs.readFile(QStringLiteral("C:\\Quillmere\\options"));
    EXPECT_FALSE(read);
    EXPECT_EQ(read.message(), QStringLiteral("Ошибка чтения файла «C:\\Quillmere\\options»: ошибка ввода-вывода"));

    BinaryFile f(d.fs);
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\options")));
    EXPECT_FALSE(f.readRecord(4));
}

// A missing name fails with a Russian message and no file is created. Content comes back byte for
// byte: tab, CR LF, a zero byte and 0xFF survive. The second read spells the path with a
// lower-case drive and forward slashes.
TEST(FileSystem, ReadFileNeverCreates) {
    TempDrive d;
    const Result<QByteArray> missing = d.fs.readFile(QStringLiteral("C:\\Quillmere\\vocE-R"));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(isRussian(missing.message()));
    EXPECT_FALSE(QFileInfo::exists(d.programFile(QStringLiteral("vocE-R"))));
    // The explicit length 7 keeps the embedded zero byte in the QByteArray.
    d.writeProgramFile(QStringLiteral("vocE-R"), QByteArray("a\tb\r\n\0\xFF", 7));
    const Result<QByteArray> content = d.fs.readFile(QStringLiteral("c:/Quillmere/vocE-R"));
    ASSERT_TRUE(content);
    EXPECT_EQ(*content, QByteArray("a\tb\r\n\0\xFF", 7));
}

// createFolder makes one level and fails on an existing folder. copyFile's last argument allows
// overwriting: false refuses an existing destination, and a missing source fails without creating
// one. deleteFile's last argument forces removal of a read-only file. Deleting twice fails the
// second time.
TEST(FileSystem, FoldersCopyAndDelete) {
    TempDrive d;
    EXPECT_TRUE(d.fs.folderExists(QStringLiteral("C:\\Quillmere")));
    EXPECT_FALSE(d.fs.createFolder(QStringLiteral("C:\\a\\b")));  // one level only
    EXPECT_TRUE(d.fs.createFolder(QStringLiteral("C:\\a")));
    EXPECT_TRUE(d.fs.createFolder(QStringLiteral("C:\\a\\b")));
    EXPECT_FALSE(d.fs.createFolder(QStringLiteral("C:\\a")));  // exists

    d.writeProgramFile(QStringLiteral("src"), "data");
    EXPECT_TRUE(d.fs.copyFile(QStringLiteral("C:\\Quillmere\\src"), QStringLiteral("C:\\a\\dst"), true));
    EXPECT_EQ(d.read(d.host(QStringLiteral("C:\\a\\dst"))), QByteArray("data"));
    d.writeProgramFile(QStringLiteral("src"), "newer");
    EXPECT_FALSE(d.fs.copyFile(QStringLiteral("C:\\Quillmere\\src"), QStringLiteral("C:\\a\\dst"), false));
    EXPECT_TRUE(d.fs.copyFile(QStringLiteral("C:\\Quillmere\\src"), QStringLiteral("C:\\a\\dst"), true));
    EXPECT_EQ(d.read(d.host(QStringLiteral("C:\\a\\dst"))), QByteArray("newer"));
    EXPECT_FALSE(d.fs.copyFile(QStringLiteral("C:\\Quillmere\\none"), QStringLiteral("C:\\a\\x"), true));
    EXPECT_FALSE(d.fs.fileExists(QStringLiteral("C:\\a\\x")));

    // Without force a read-only file stays, whoever runs the program.
    QFile::setPermissions(d.host(QStringLiteral("C:\\a\\dst")), QFile::ReadOwner | QFile::ReadGroup);
    const Outcome refused = d.fs.deleteFile(QStringLiteral("C:\\a\\dst"), false);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(isRussian(refused.message()));
    EXPECT_TRUE(d.fs.fileExists(QStringLiteral("C:\\a\\dst")));
    EXPECT_TRUE(d.fs.deleteFile(QStringLiteral("C:\\a\\dst"), true));
    EXPECT_FALSE(d.fs.fileExists(QStringLiteral("C:\\a\\dst")));
    EXPECT_TRUE(d.fs.deleteFile(QStringLiteral("C:\\Quillmere\\src"), false));
    EXPECT_FALSE(d.fs.deleteFile(QStringLiteral("C:\\Quillmere\\src"), false));
}

// sameFile compares file identity, not names or bytes. Dot-dot through a subfolder, a doubled
// separator, a symbolic link and a hard link all match. Another file with equal bytes, a missing
// name, a folder and a name differing only in letter case do not.
TEST(FileSystem, SameFileSeesThroughSpellingsLinksAndSecondNames) {
    TempDrive d;
    QDir().mkpath(d.host(QStringLiteral("C:\\texts\\sub")));
    d.write(d.host(QStringLiteral("C:\\texts\\story.txt")), "a book");
    d.write(d.host(QStringLiteral("C:\\texts\\other.txt")), "a book");  // same bytes, another file
    ASSERT_EQ(::symlink("story.txt", QFile::encodeName(d.host(QStringLiteral("C:\\texts\\link.txt"))).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(d.host(QStringLiteral("C:\\texts\\story.txt"))).constData(),
                     QFile::encodeName(d.host(QStringLiteral("C:\\texts\\second.txt"))).constData()),
              0);
    const QString story = QStringLiteral("C:\\texts\\story.txt");
    for (const char* same : {"C:\\texts\\story.txt", "C:\\texts\\sub\\..\\story.txt", "C:\\texts\\\\story.txt",
                             "C:\\texts\\link.txt", "C:\\texts\\second.txt"})
        EXPECT_TRUE(d.fs.sameFile(QString::fromLatin1(same), story)) << same;
    for (const char* other : {"C:\\texts\\other.txt", "C:\\texts\\none.txt", "C:\\texts\\sub", "C:\\texts\\Story.txt"})
        EXPECT_FALSE(d.fs.sameFile(QString::fromLatin1(other), story)) << other;
}

// listFolder returns every entry but "." and "..". A link to a folder is both folder and link; a
// broken link is a link but not a folder. subFolders skips links to folders. fileNames includes
// the broken link but no folders or links to them. A missing folder fails with a Russian message.
TEST(FileSystem, ListingsKeepFileSystemEntriesAndMarkLinks) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("book.txt"), "x");
    d.writeProgramFile(QStringLiteral("Sub/inner.txt"), "y");
    QFile::link(d.programFile(QStringLiteral("Sub")), d.programFile(QStringLiteral("LinkToSub")));
    QFile::link(d.programFile(QStringLiteral("nowhere")), d.programFile(QStringLiteral("broken")));

    // A trailing separator on the folder path is accepted.
    const Result<std::vector<FolderEntry>> listed = d.fs.listFolder(QStringLiteral("C:\\Quillmere\\"));
    ASSERT_TRUE(listed);
    const std::vector<FolderEntry>& entries = *listed;
    std::map<QString, std::pair<bool, bool>> seen;  // name -> folder, link
    for (const FolderEntry& e : entries)
        seen[e.name] = {e.isFolder, e.isLink};
    const std::map<QString, std::pair<bool, bool>> expected = {
        {QStringLiteral("book.txt"), {false, false}},
        {QStringLiteral("Sub"), {true, false}},
        {QStringLiteral("LinkToSub"), {true, true}},
        {QStringLiteral("broken"), {false, true}},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(entries.size(), 4u);  // no "." or ".."

    const Result<std::vector<FolderInfo>> subs = d.fs.subFolders(QStringLiteral("C:\\Quillmere"));
    ASSERT_TRUE(subs);
    const std::vector<FolderInfo>& folders = *subs;
    ASSERT_EQ(folders.size(), 1u);  // the link is not followed
    EXPECT_EQ(folders[0].Path, QStringLiteral("C:\\Quillmere\\Sub"));
    EXPECT_EQ(folders[0].Name, QStringLiteral("Sub"));

    const Result<QStringList> names = d.fs.fileNames(QStringLiteral("C:\\Quillmere"));
    ASSERT_TRUE(names);
    QStringList files = *names;
    // Sorted because the listing order is not part of the contract.
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("book.txt"), QStringLiteral("broken")}));

    const Result<std::vector<FolderEntry>> missing = d.fs.listFolder(QStringLiteral("C:\\Missing"));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(isRussian(missing.message()));
}

// folder() upper-cases the drive, uses backslashes, collapses doubled separators, resolves "..",
// and drops a trailing separator except at a root. A root has Path "X:\" and an empty Name. D:
// maps into C:\Quillmere, yet C:\Quillmere\Sub stays on C:, so the result keeps the drive it was
// asked with.
TEST(FileSystem, FolderObjectsStayOnTheirDrive) {
    TempDrive d;
    // D: is a folder inside C:, the way a mounted volume lies inside Z: ("/").
    d.fs.drives().map(u'D', d.host(QStringLiteral("C:\\Quillmere")));
    const struct {
        const char* path;
        const char* Path;
        const char* Name;
    } cases[] = {
        {"c:\\", "C:\\", ""},
        {"C:", "C:\\", ""},
        {"C:\\Docs\\\\Sub\\", "C:\\Docs\\Sub", "Sub"},
        {"C:/Docs/../Docs", "C:\\Docs", "Docs"},
        {"C:\\Quillmere\\Sub", "C:\\Quillmere\\Sub", "Sub"},
        {"C:\\Quillmere", "C:\\Quillmere", "Quillmere"},
        {"D:\\", "D:\\", ""},
        {"D:\\Sub", "D:\\Sub", "Sub"},
    };
    for (const auto& c : cases) {
        const FolderInfo f = d.fs.folder(QString::fromUtf8(c.path));
        EXPECT_EQ(f.Path, QString::fromUtf8(c.Path)) << c.path;
        EXPECT_EQ(f.Name, QString::fromUtf8(c.Name)) << c.path;
    }
    // join adds a separator only when the base does not already end with one.
    EXPECT_EQ(FileSystem::join(QStringLiteral("C:\\"), QStringLiteral("a")), QStringLiteral("C:\\a"));
    EXPECT_EQ(FileSystem::join(QStringLiteral("C:\\a"), QStringLiteral("b")), QStringLiteral("C:\\a\\b"));
}

}  // namespace
}  // namespace quill
