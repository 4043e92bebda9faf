// Binary files, whole-file replacement and folder objects on a temporary drive.
#include "FileSystem.h"
#include "QtPrinters.h"
#include "TempDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace quill {
namespace {

using test::TempDrive;

bool isRussian(const QString& message) {
    return std::any_of(message.begin(), message.end(),
                       [](QChar c) { return c.unicode() >= 0x0410 && c.unicode() <= 0x044F; });
}

TEST(BinaryFile, OpenCreatesAMissingFileEmptyAndKeepsAnExistingOne) {
    TempDrive d;
    BinaryFile f(d.fs);
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\new")));
    EXPECT_EQ(f.length(), 0);
    EXPECT_EQ(f.readAll(), QByteArray());
    f.close();
    EXPECT_TRUE(QFileInfo(d.programFile(QStringLiteral("new"))).isFile());

    d.writeProgramFile(QStringLiteral("old"), "abcdef");
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\old")));
    EXPECT_EQ(f.length(), 6);
    EXPECT_EQ(f.readAll(), QByteArray("abcdef"));
    f.close();
    EXPECT_EQ(d.readProgramFile(QStringLiteral("old")), QByteArray("abcdef"));
}

TEST(BinaryFile, RecordsPadWithZeroAndNeverShortenTheFile) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("two"), QByteArray("\x0C\x09", 2));
    BinaryFile f(d.fs);
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\two")));
    EXPECT_EQ(f.readRecord(4), QByteArray("\x0C\x09\0\0", 4));
    EXPECT_EQ(f.length(), 2);  // reading does not grow it
    f.close();

    d.writeProgramFile(QStringLiteral("six"), "ABCDEF");
    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\six")));
    EXPECT_TRUE(f.writeRecord("wxyz"));
    EXPECT_TRUE(f.write("!"));  // at the current position, after the record
    f.close();
    EXPECT_EQ(d.readProgramFile(QStringLiteral("six")), QByteArray("wxyz!F"));

    ASSERT_TRUE(f.open(QStringLiteral("C:\\Quillmere\\two")));
    EXPECT_TRUE(f.writeRecord(QByteArray("\x01\x02\x03\x04", 4)));
    f.close();
    EXPECT_EQ(d.readProgramFile(QStringLiteral("two")), QByteArray("\x01\x02\x03\x04", 4));
}

TEST(BinaryFile, OpenFailuresAreReportedInRussian) {
    TempDrive d;
    BinaryFile f(d.fs);
    for (const char* path : {"C:\\NoSuchFolder\\options", "C:\\Quillmere", "Q:\\options"}) {
        QString error;
        EXPECT_FALSE(f.open(QString::fromUtf8(path), &error)) << path;
        EXPECT_FALSE(f.isOpen());
        EXPECT_TRUE(isRussian(error)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(path))) << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(d.host(QStringLiteral("C:\\NoSuchFolder"))));
}

TEST(FileSystem, ReplaceFileSwapsInAWholeNewFile) {
    TempDrive d;
    const QString path = QStringLiteral("C:\\Quillmere\\list.txt");
    d.writeProgramFile(QStringLiteral("list.txt"), "old content");
    // A second name for the old file: an in-place rewrite would change it too.
    ASSERT_EQ(::link(QFile::encodeName(d.host(path)).constData(),
                     QFile::encodeName(d.programFile(QStringLiteral("list.bak"))).constData()),
              0);

    ASSERT_TRUE(d.fs.replaceFile(path, "new"));
    EXPECT_EQ(d.readProgramFile(QStringLiteral("list.txt")), QByteArray("new"));
    EXPECT_EQ(d.readProgramFile(QStringLiteral("list.bak")), QByteArray("old content"));
    EXPECT_EQ(QDir(d.programFile(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("list.bak"), QStringLiteral("list.txt")}));  // no temporary left

    QString error;
    EXPECT_FALSE(d.fs.replaceFile(QStringLiteral("C:\\Quillmere"), "x", &error));  // a folder
    EXPECT_TRUE(isRussian(error));
    EXPECT_FALSE(d.fs.replaceFile(QStringLiteral("C:\\Missing\\a.txt"), "x", &error));
    EXPECT_TRUE(isRussian(error));
    EXPECT_FALSE(d.fs.replaceFile(QStringLiteral("C:\\Quillmere\\"), "x", &error));
}

TEST(FileSystem, ReadFileNeverCreates) {
    TempDrive d;
    QByteArray content = "untouched";
    QString error;
    EXPECT_FALSE(d.fs.readFile(QStringLiteral("C:\\Quillmere\\vocE-R"), &content, &error));
    EXPECT_TRUE(isRussian(error));
    EXPECT_FALSE(QFileInfo::exists(d.programFile(QStringLiteral("vocE-R"))));
    d.writeProgramFile(QStringLiteral("vocE-R"), QByteArray("a\tb\r\n\0\xFF", 7));
    ASSERT_TRUE(d.fs.readFile(QStringLiteral("c:/Quillmere/vocE-R"), &content));
    EXPECT_EQ(content, QByteArray("a\tb\r\n\0\xFF", 7));
}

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
    QString error;
    EXPECT_FALSE(d.fs.deleteFile(QStringLiteral("C:\\a\\dst"), false, &error));
    EXPECT_TRUE(isRussian(error));
    EXPECT_TRUE(d.fs.fileExists(QStringLiteral("C:\\a\\dst")));
    EXPECT_TRUE(d.fs.deleteFile(QStringLiteral("C:\\a\\dst"), true));
    EXPECT_FALSE(d.fs.fileExists(QStringLiteral("C:\\a\\dst")));
    EXPECT_TRUE(d.fs.deleteFile(QStringLiteral("C:\\Quillmere\\src"), false));
    EXPECT_FALSE(d.fs.deleteFile(QStringLiteral("C:\\Quillmere\\src"), false, &error));
}

TEST(FileSystem, ListingsKeepFileSystemEntriesAndMarkLinks) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("book.txt"), "x");
    d.writeProgramFile(QStringLiteral("Sub/inner.txt"), "y");
    QFile::link(d.programFile(QStringLiteral("Sub")), d.programFile(QStringLiteral("LinkToSub")));
    QFile::link(d.programFile(QStringLiteral("nowhere")), d.programFile(QStringLiteral("broken")));

    std::vector<FolderEntry> entries;
    ASSERT_TRUE(d.fs.listFolder(QStringLiteral("C:\\Quillmere\\"), &entries));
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

    std::vector<FolderInfo> folders;
    ASSERT_TRUE(d.fs.subFolders(QStringLiteral("C:\\Quillmere"), &folders));
    ASSERT_EQ(folders.size(), 1u);  // the link is not followed
    EXPECT_EQ(folders[0].Path, QStringLiteral("C:\\Quillmere\\Sub"));
    EXPECT_EQ(folders[0].Name, QStringLiteral("Sub"));

    QStringList files;
    ASSERT_TRUE(d.fs.fileNames(QStringLiteral("C:\\Quillmere"), &files));
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("book.txt"), QStringLiteral("broken")}));

    QString error;
    EXPECT_FALSE(d.fs.listFolder(QStringLiteral("C:\\Missing"), &entries, &error));
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(isRussian(error));
}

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
    EXPECT_EQ(FileSystem::join(QStringLiteral("C:\\"), QStringLiteral("a")), QStringLiteral("C:\\a"));
    EXPECT_EQ(FileSystem::join(QStringLiteral("C:\\a"), QStringLiteral("b")), QStringLiteral("C:\\a\\b"));
}

}  // namespace
}  // namespace quill
