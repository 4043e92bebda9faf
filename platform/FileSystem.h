#pragma once
// File and folder services on Windows-style paths, mapped through the drive
// table.  Every operation reports failure through its result and an optional
// Russian error text; none throws.

#include "DriveTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quill {

/// The reason of a failed system call (an errno value) as a short Russian text.
QString errnoText(int err);

/// One entry of a folder, as the file system gives it (no sorting).
struct FolderEntry {
    QString name;
    bool isFolder = false;
    bool isLink = false;  // a symbolic link (to a folder or a file)
};

/// A folder object: `Path` has no closing "\" except at a drive root;
/// `Name` is the last component (empty for a root).
struct FolderInfo {
    QString Path;
    QString Name;
};

class FileSystem;

/// Binary access to one file: open creates a missing file empty and keeps an
/// existing file's length; fixed records are read and written at the start.
class BinaryFile {
public:
    explicit BinaryFile(const FileSystem& fs) : fs_(fs) {}
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool open(const QString& windowsPath, QString* error = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    qint64 length() const;
    /// The whole content (empty for an empty file).
    QByteArray readAll(QString* error = nullptr);
    /// n bytes from the start; bytes beyond the end of a shorter file are 0.
    QByteArray readRecord(int n, QString* error = nullptr);
    /// Writes `record` at the start; the file is never shortened.
    bool writeRecord(const QByteArray& record, QString* error = nullptr);
    /// Writes at the current position (after the last read or write).
    bool write(const QByteArray& bytes, QString* error = nullptr);
    void close();

private:
    const FileSystem& fs_;
    int fd_ = -1;
    qint64 pos_ = 0;
    QString path_;
};

class FileSystem {
public:
    explicit FileSystem(DriveTable drives = DriveTable::defaults());

    DriveTable& drives() { return drives_; }
    const DriveTable& drives() const { return drives_; }

    QString toHost(const QString& windowsPath) const { return drives_.toHost(windowsPath); }
    QString toWindows(const QString& hostPath) const { return drives_.toWindows(hostPath); }

    /// The folder of the running program ("C:\Apps\Quillmere"), set at start.
    QString programFolder() const { return programFolder_; }
    void setProgramFolder(const QString& windowsPath) { programFolder_ = windowsPath; }
    /// GetSpecialFolder(1), the system folder; "C:\.local\lib" by default.
    QString systemFolder() const { return systemFolder_; }
    void setSystemFolder(const QString& windowsPath) { systemFolder_ = windowsPath; }
    /// Where the dictionaries are read from, and where the user's own files
    /// (options, known) live: the program folder unless start-up settled
    /// others (DataFolders.h).
    QString dictionaryFolder() const { return dictionaryFolder_.isEmpty() ? programFolder_ : dictionaryFolder_; }
    void setDictionaryFolder(const QString& windowsPath) { dictionaryFolder_ = windowsPath; }
    QString userFolder() const { return userFolder_.isEmpty() ? programFolder_ : userFolder_; }
    void setUserFolder(const QString& windowsPath) { userFolder_ = windowsPath; }

    /// Opens an existing file for reading (read-only, closed on exec, reads
    /// blocking as usual) and returns its descriptor, which the caller
    /// closes.  Only a regular file is opened: a missing file, a folder, a
    /// FIFO or a device gives -1 and a Russian message naming the file.  The
    /// open itself never waits (a FIFO without a writer cannot hang it).
    int openForReading(const QString& windowsPath, QString* error) const;
    /// Reads a whole existing regular file without creating it (through
    /// openForReading).  A file too large for the free memory gives false
    /// with a message, as an unreadable one does.
    bool readFile(const QString& windowsPath, QByteArray* content, QString* error = nullptr) const;
    /// Replaces the file with `content` through a temporary file in the same
    /// folder and a rename, so an interruption leaves either the old file or
    /// the new one, never a shortened one.  The temporary file is named
    /// "<file name>.XXXXXX" with kReplaceSuffixLength letters or digits.
    bool replaceFile(const QString& windowsPath, const QByteArray& content, QString* error = nullptr) const;
    static constexpr int kReplaceSuffixLength = 6;
    /// Deletes the temporary files that an interrupted replaceFile of the
    /// files `names` in `folder` left behind: regular files named exactly
    /// "<name>." and kReplaceSuffixLength letters or digits, nothing else.
    /// Returns how many were deleted.
    int removeReplaceLeftovers(const QString& folder, const QStringList& names) const;

    bool fileExists(const QString& windowsPath) const;
    bool folderExists(const QString& windowsPath) const;
    /// Creates one folder; its parent must exist.
    bool createFolder(const QString& windowsPath, QString* error = nullptr) const;
    bool copyFile(const QString& source, const QString& destination, bool overwrite, QString* error = nullptr) const;
    /// Deletes a file; with force false a read-only file is not deleted.
    bool deleteFile(const QString& windowsPath, bool force, QString* error = nullptr) const;

    /// The folder object for a path (Path normalised as described above).
    FolderInfo folder(const QString& windowsPath) const;
    /// The entries of a folder in file-system order, "." and ".." left out.
    /// Uses the directory's own type field, so no metadata call per entry.
    bool listFolder(const QString& windowsPath, std::vector<FolderEntry>* entries, QString* error = nullptr) const;
    /// Sub-folders (symbolic links left out) as folder objects, in order.
    bool subFolders(const QString& windowsPath, std::vector<FolderInfo>* folders, QString* error = nullptr) const;
    /// Names of the files (not folders) of a folder, in order.
    bool fileNames(const QString& windowsPath, QStringList* names, QString* error = nullptr) const;
    /// The device that holds a folder (one stat, not following a final
    /// symbolic link), so a walk can stay on its drive.
    bool folderDevice(const QString& windowsPath, quint64* device) const;

    /// Joins a folder path and a name with exactly one "\".
    static QString join(const QString& folder, const QString& name);

private:
    DriveTable drives_;
    QString programFolder_ = QStringLiteral("C:\\");
    QString systemFolder_ = QStringLiteral("C:\\.local\\lib");
    QString dictionaryFolder_;
    QString userFolder_;
};

}  // namespace quill
