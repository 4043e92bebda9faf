#pragma once
// File and folder services on Windows-style paths, mapped through the drive
// table.  Every operation that can fail returns an Outcome or a Result with a
// Russian message; none throws.  The system itself is reached only through
// the SystemCalls handed to the constructor (the disk unless a test says
// otherwise).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/DriveTable.h"
#include "platform/Outcome.h"
#include "platform/SystemCalls.h"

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

/// Where a replacement's new content goes, a piece at a time, so a large
/// file is never held whole.  After a failed write the sink takes nothing
/// more, and the replacement fails with that write's reason.
class FileSink {
public:
    virtual ~FileSink() = default;
    /// Appends `bytes`; false once a write has failed (the writer may stop).
    virtual bool write(QByteArrayView bytes) = 0;
};

/// Writes a new file's content into the sink.  A failure of its own (a text
/// that cannot be read again, say) ends the replacement with its message and
/// leaves the old file as it was.
using ContentWriter = std::function<Outcome(FileSink&)>;

/// The writer of `content` whole; `content` must outlive it.
ContentWriter wholeContent(const QByteArray& content);

/// Binary access to one file: open creates a missing file empty and keeps an
/// existing file's length; fixed records are read and written at the start.
class BinaryFile {
public:
    explicit BinaryFile(const FileSystem& fs) : fs_(fs) {}
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    Outcome open(const QString& windowsPath);
    bool isOpen() const { return fd_ >= 0; }
    qint64 length() const;
    /// n bytes from the start; bytes beyond the end of a shorter file are 0.
    Result<QByteArray> readRecord(int n);
    /// Writes `record` at the start; the file is never shortened.
    Outcome writeRecord(const QByteArray& record);
    /// Writes at the current position (after the last read or write).
    Outcome write(const QByteArray& bytes);
    void close();

private:
    const FileSystem& fs_;
    int fd_ = -1;
    qint64 pos_ = 0;
    QString path_;
};

class FileSystem {
public:
    explicit FileSystem(DriveTable drives = DriveTable::defaults(),
                        std::shared_ptr<SystemCalls> calls = DiskCalls::shared());

    /// The system calls every operation goes through.
    SystemCalls& calls() const { return *calls_; }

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
    /// FIFO or a device gives a Russian message naming the file.  The open
    /// itself never waits (a FIFO without a writer cannot hang it).
    Result<int> openForReading(const QString& windowsPath) const;
    /// Reads a whole existing regular file without creating it (through
    /// openForReading); the one whole-file reader.  It reads the length the
    /// file reports when opened, no more.  A file too large for the free
    /// memory fails with a message, as an unreadable one does.
    Result<QByteArray> readFile(const QString& windowsPath) const;
    /// What a replacement does with a symbolic link standing at the name.
    enum class AtLink {
        /// The link itself is replaced by the new file; whatever it points
        /// to is never written.  For the program's own files (options,
        /// known), where a link can only have been planted.
        Replace,
        /// The file the link points to is replaced and the link stays: a
        /// file the user chose to save over.
        ReplaceTarget,
    };
    /// Replaces the file with `content` through a temporary file in the same
    /// folder and a rename, so an interruption leaves either the old file or
    /// the new one, never a shortened one.  The temporary file is hidden and
    /// carries the program's marker, a name no user gives a file:
    /// temporaryPrefix(<file name>) and kReplaceSuffixLength letters or digits.
    /// A folder, FIFO or device at the name (or where a link there points)
    /// is refused and left as it is.  The new file keeps the permissions of
    /// the regular file it replaces; a new one gets the default ones.
    Outcome replaceFile(const QString& windowsPath, const QByteArray& content, AtLink link = AtLink::Replace) const;
    /// replaceFile with the content written piece by piece by `write`: the
    /// temporary file takes each piece as it comes and is renamed over the
    /// file only when `write` has finished and every piece is on the disk.
    /// A failed write, a failure of `write` or a lack of memory removes the
    /// temporary file and leaves the old file as it was.
    Outcome replaceFile(const QString& windowsPath, const ContentWriter& write, AtLink link = AtLink::Replace) const;

    /// openForReading, readFile and replaceFile on a host path taken byte for
    /// byte (DriveTable::hostBytes of it): no drive, no backslash as a separator,
    /// no ".." resolved; a relative path is relative to the current folder.
    /// Messages name the path as given.  For a command line, whose paths are
    /// the shell's.
    Result<int> openHostForReading(const QString& hostPath) const;
    Result<QByteArray> readHostFile(const QString& hostPath) const;
    Outcome replaceHostFile(const QString& hostPath, const QByteArray& content, AtLink link = AtLink::Replace) const;
    Outcome replaceHostFile(const QString& hostPath, const ContentWriter& write, AtLink link = AtLink::Replace) const;
    static constexpr int kReplaceSuffixLength = 6;
    /// ".<name>.quillmere-new-", the start of a temporary file's name.
    static QString temporaryPrefix(const QString& name);
    /// Deletes the temporary files that an interrupted replaceFile of the
    /// files `names` in `folder` left behind: regular files named exactly
    /// temporaryPrefix(<name>) and kReplaceSuffixLength letters or digits,
    /// nothing else.  A name whose lock another writer holds is skipped, so
    /// a write in progress keeps its temporary file.  Returns how many were
    /// deleted.
    int removeReplaceLeftovers(const QString& folder, const QStringList& names) const;

    /// How long a writer waits for the lock of a user's file (FileLock.h)
    /// before it gives up, in milliseconds.
    int lockWait() const { return lockWaitMs_; }
    void setLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }

    /// A regular file that must not be written: no write permission bit at
    /// all, or the system refuses to write it.  The bits are checked too
    /// because the access test lets the superuser write anything.
    bool isReadOnly(const QString& windowsPath) const;

    bool fileExists(const QString& windowsPath) const;
    bool folderExists(const QString& windowsPath) const;
    /// True when both paths name one existing regular file, however they
    /// reach it (another spelling of the folder, a link, a second name).
    bool sameFile(const QString& windowsPath, const QString& otherWindowsPath) const;
    /// Creates one folder; its parent must exist.
    Outcome createFolder(const QString& windowsPath) const;
    /// Copies a whole file: a new file written beside the destination and
    /// renamed over it, with the source's permissions.  Whatever stood at the
    /// destination, a symbolic link too, is replaced, never written through.
    Outcome copyFile(const QString& source, const QString& destination, bool overwrite) const;
    /// Puts `content` in place of what the path names, as copyFile does: a
    /// symbolic link there is replaced, not followed.  A regular file there
    /// passes on its permissions; a new file gets the default ones.
    Outcome installFile(const QString& windowsPath, const QByteArray& content) const;
    /// Deletes a file; with force false a read-only file is not deleted.
    Outcome deleteFile(const QString& windowsPath, bool force) const;

    /// The folder object for a path (Path normalised as described above).
    FolderInfo folder(const QString& windowsPath) const;
    /// The entries of a folder in file-system order, "." and ".." left out.
    Result<std::vector<FolderEntry>> listFolder(const QString& windowsPath) const;
    /// Sub-folders (symbolic links left out) as folder objects, in order.
    Result<std::vector<FolderInfo>> subFolders(const QString& windowsPath) const;
    /// Names of the files (not folders) of a folder, in order.
    Result<QStringList> fileNames(const QString& windowsPath) const;
    /// The device that holds a folder and, when `inode` is given, the
    /// folder's inode (one stat, not following a final symbolic link), so a
    /// walk can stay on its drive and enter each folder once.
    bool folderDevice(const QString& windowsPath, quint64* device, quint64* inode = nullptr) const;

    /// Joins a folder path and a name with exactly one "\".
    static QString join(const QString& folder, const QString& name);

private:
    // The shared steps of the Windows-path and host-path forms; `shown`
    // names the file in messages.
    Result<int> openHost(const QByteArray& hostName, const QString& shown) const;
    Result<QByteArray> readOpened(int fd, const QString& shown) const;
    Outcome replaceHost(const QString& host, const QString& shown, const ContentWriter& write, AtLink link) const;

    // Writes the content `write` gives to the host file `target` through a
    // temporary file beside it and a rename over `target` (a link there is
    // replaced, not followed).  `mode` is the new file's permissions; -1
    // keeps those of the regular file it replaces (the default for a new one
    // or a link).
    Outcome writeThroughTemporary(const QString& windowsPath, const QString& target, const ContentWriter& write,
                                  int mode) const;

    DriveTable drives_;
    std::shared_ptr<SystemCalls> calls_;
    QString programFolder_ = QStringLiteral("C:\\");
    QString systemFolder_ = QStringLiteral("C:\\.local\\lib");
    QString dictionaryFolder_;
    QString userFolder_;
    int lockWaitMs_ = 5000;
};

}  // namespace quill
