/*
 * Carries out the programs' file operations on Windows-style paths. Each public method turns the
 * path into a host path through the drive table, then into bytes with DriveTable::hostBytes, and
 * calls the system only through SystemCalls. Reads open without blocking and insist on a regular
 * file before reading anything. replaceFile, copyFile and installFile all go through
 * writeThroughTemporary, which writes a hidden temporary file beside the target and renames it
 * over only once it is complete. Failures come back as an Outcome or Result that carries a Russian
 * message naming the path.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/FileLock.h"

namespace quill {

// The reason of a failed system call, in Russian, as every message of the
// programs is (the system's own texts are English and name host paths).
QString errnoText(int err) {
    // Unlisted codes show their number; 0 gets the input-output error text rather than a number.
    switch (err) {
        case EACCES:
        case EPERM:
            return QStringLiteral("доступ запрещён");
        case EROFS:
            return QStringLiteral("диск только для чтения");
        case ENOENT:
            return QStringLiteral("файл или папка не найдены");
        case ENOTDIR:
            return QStringLiteral("часть пути — не папка");
        case EISDIR:
            return QStringLiteral("это папка, а не файл");
        case EEXIST:
            return QStringLiteral("уже существует");
        case ENOTEMPTY:
            return QStringLiteral("папка не пуста");
        case ENOSPC:
            return QStringLiteral("на диске нет места");
        case EDQUOT:
            return QStringLiteral("превышена квота на диске");
        case EFBIG:
            return QStringLiteral("файл слишком велик");
        case ENAMETOOLONG:
            return QStringLiteral("слишком длинное имя");
        case ELOOP:
            return QStringLiteral("слишком много символических ссылок");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("файл занят другой программой");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("открыто слишком много файлов");
        case ENOMEM:
            return QStringLiteral("недостаточно памяти");
        case EINVAL:
            return QStringLiteral("недопустимое имя");
        case EXDEV:
            return QStringLiteral("файл на другом диске");
        case ENODEV:
        case ENXIO:
            return QStringLiteral("устройство недоступно");
        case EIO:
            return QStringLiteral("ошибка ввода-вывода");
        case 0:
            return QStringLiteral("ошибка ввода-вывода");
        default:
            return QStringLiteral("системная ошибка %1").arg(err);
    }
}

namespace {

QString sysError(const QString& what, const QString& path, int err) {
    // Gives "<what> «<path>»: <reason>", with the path as the caller shows it, either
    // Windows-style or host.
    return QStringLiteral("%1 «%2»: %3").arg(what, path, errnoText(err));
}

Outcome noDrive(const QString& path) {
    return Outcome::failure(QStringLiteral("Нет такого диска: «%1»").arg(path));
}

// Only regular files are read or written as files: a folder, a FIFO, a
// device or a socket in a file's place is refused with a message, checked on
// the opened descriptor so nothing can be swapped in between.  The file was
// opened without blocking; that flag is cleared again for the reads.
Outcome checkRegularFile(SystemCalls& sys, int fd, const QString& path) {
    struct stat st {};
    if (sys.fstat(fd, &st) != 0)
        return Outcome::failure(sysError(QStringLiteral("Не удалось открыть файл"), path, errno));
    // A folder is tested first so that it gets its own, plainer message.
    if (S_ISDIR(st.st_mode))
        return Outcome::failure(QStringLiteral("«%1» — это папка, а не файл").arg(path));
    if (!S_ISREG(st.st_mode))
        return Outcome::failure(
            QStringLiteral("«%1» — не обычный файл (канал или устройство), его нельзя прочитать").arg(path));
    if (sys.setBlocking(fd) != 0)
        return Outcome::failure(sysError(QStringLiteral("Не удалось открыть файл"), path, errno));
    return Outcome();
}

// The temporary file of a replacement as a sink: each piece written at once,
// the first failure's errno kept.
class DescriptorSink : public FileSink {
public:
    DescriptorSink(SystemCalls& sys, int fd) : sys_(sys), fd_(fd) {}
    // Loops over short writes. Once a write has failed, later calls write nothing and return
    // false, so a content writer may ignore the result and leave the check to the caller, which
    // reads error() afterwards.
    bool write(QByteArrayView bytes) override {
        const char* p = bytes.data();
        qsizetype left = bytes.size();
        while (err_ == 0 && left > 0) {
            const ssize_t n = sys_.write(fd_, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                // A failure reported with errno 0 is stored as EIO, so error() never reads as
                // success.
                err_ = errno != 0 ? errno : EIO;
                break;
            }
            p += n;
            left -= n;
        }
        return err_ == 0;
    }
    int error() const { return err_; }

private:
    SystemCalls& sys_;
    int fd_;
    int err_ = 0;
};

QString noMemory(const QString& path) {
    return QStringLiteral("Недостаточно памяти, чтобы прочитать файл «%1»").arg(path);
}

// The folder of an absolute host path ("/" for a file at the root).
QString hostParent(const QString& hostPath) {
    const qsizetype cut = hostPath.lastIndexOf(QLatin1Char('/'));
    // For "/a/b" this gives "/a"; for "/x", cut is 0 and the root comes back.
    return cut <= 0 ? QStringLiteral("/") : hostPath.left(cut);
}

// Where a write to `hostPath` lands: the target of a symbolic link there (so
// the link stays), else the path itself.
QString writtenPath(SystemCalls& sys, const QString& hostPath) {
    const QByteArray enc = DriveTable::hostBytes(hostPath);
    struct stat st {};
    // lstat, not stat, so the link itself is seen; a path that is missing or is no link is written
    // as it is.
    if (sys.lstat(enc.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return hostPath;
    const QString link = DriveTable::hostName(QByteArray::fromStdString(sys.readLink(enc.constData())));
    // A relative target is taken against the link's own folder: "/home/u/known" linking to
    // "data/known" gives "/home/u/data/known". The link is read only once.
    return QDir::cleanPath(link.startsWith(QLatin1Char('/')) ? link : hostParent(hostPath) + QLatin1Char('/') + link);
}

}  // namespace

ContentWriter wholeContent(const QByteArray& content) {
    // The content is captured by reference, so it must outlive the writer; the callers here run
    // the writer at once. The sink's result is left to writeThroughTemporary, which checks
    // sink.error().
    return [&content](FileSink& sink) {
        sink.write(content);
        return Outcome();
    };
}

// ---------------------------------------------------------------- BinaryFile

BinaryFile::~BinaryFile() {
    close();
}

Outcome BinaryFile::open(const QString& windowsPath) {
    // Closes a descriptor left open from an earlier file; path_ names the file in later messages.
    close();
    path_ = windowsPath;
    const QString host = fs_.toHost(windowsPath);
    if (host.isEmpty())
        return noDrive(windowsPath);
    // The file is opened read-write and created empty when missing, with 0644 less the umask.
    const QByteArray enc = DriveTable::hostBytes(host);
    SystemCalls& sys = fs_.calls();
    // Opened without blocking, so a FIFO or a device in the file's place
    // cannot hold the program up before the check below refuses it.
    fd_ = sys.open(enc.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd_ < 0)
        return Outcome::failure(sysError(QStringLiteral("Не удалось открыть файл"), windowsPath, errno));
    if (Outcome regular = checkRegularFile(sys, fd_, windowsPath); !regular) {
        // close() puts fd_ back to -1, so a failed open leaves the object closed.
        close();
        return regular;
    }
    pos_ = 0;
    return Outcome();
}

qint64 BinaryFile::length() const {
    struct stat st {};
    // 0 when the file is closed or fstat fails, so 0 does not prove that the file is empty.
    if (fd_ < 0 || fs_.calls().fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

Result<QByteArray> BinaryFile::readRecord(int n) {
    // Always reads from offset 0, whatever pos_ is. A short file leaves the rest of the n bytes as
    // zeros: a 10-byte file read with n = 16 gives its 10 bytes and then 6 zeros. pos_ then stands
    // after the record, so a following write() continues from there.
    QByteArray out(n, '\0');
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = fs_.calls().pread(fd_, out.data() + done, size_t(n - done), done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Outcome::failure(sysError(QStringLiteral("Ошибка чтения файла"), path_, errno));
        if (r == 0)
            break;
        done += r;
    }
    pos_ = n;
    return out;
}

Outcome BinaryFile::writeRecord(const QByteArray& record) {
    // Rewound to the start, so the record overwrites the file's first bytes; a longer file is not
    // shortened.
    pos_ = 0;
    return write(record);
}

Outcome BinaryFile::write(const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        // Writes at pos_ + done, so the descriptor's own offset is never used; pos_ moves only
        // once every byte is written.
        const ssize_t n = fs_.calls().pwrite(fd_, bytes.constData() + done, size_t(bytes.size() - done), pos_ + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Outcome::failure(sysError(QStringLiteral("Ошибка записи в файл"), path_, errno));
        done += n;
    }
    pos_ += done;
    return Outcome();
}

void BinaryFile::close() {
    if (fd_ >= 0)
        fs_.calls().close(fd_);
    fd_ = -1;
}

// ---------------------------------------------------------------- FileSystem

FileSystem::FileSystem(DriveTable drives, std::shared_ptr<SystemCalls> calls)
    : drives_(std::move(drives)), calls_(calls ? std::move(calls) : DiskCalls::shared()) {}

QString FileSystem::join(const QString& folder, const QString& name) {
    // "C:\" with "a" gives "C:\a", and "C:\x" with "a" gives "C:\x\a", so a root never gets a
    // doubled separator.
    if (folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('\\') + name;
}

Result<int> FileSystem::openForReading(const QString& windowsPath) const {
    const QString host = toHost(windowsPath);
    if (host.isEmpty())
        return noDrive(windowsPath);
    return openHost(DriveTable::hostBytes(host), windowsPath);
}

Result<int> FileSystem::openHostForReading(const QString& hostPath) const {
    return openHost(DriveTable::hostBytes(hostPath), hostPath);
}

Result<int> FileSystem::openHost(const QByteArray& hostName, const QString& shown) const {
    // Without blocking, so a FIFO opened for reading does not wait for a writer before the check
    // refuses it. The caller owns the returned descriptor, and readOpened closes it.
    const int fd = calls_->open(hostName.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Outcome::failure(sysError(QStringLiteral("Не удалось открыть файл"), shown, errno));
    if (Outcome regular = checkRegularFile(*calls_, fd, shown); !regular) {
        calls_->close(fd);
        return regular;
    }
    return fd;
}

Result<QByteArray> FileSystem::readFile(const QString& windowsPath) const {
    const Result<int> opened = openForReading(windowsPath);
    if (!opened)
        return opened.outcome();
    return readOpened(*opened, windowsPath);
}

Result<QByteArray> FileSystem::readHostFile(const QString& hostPath) const {
    const Result<int> opened = openHostForReading(hostPath);
    if (!opened)
        return opened.outcome();
    return readOpened(*opened, hostPath);
}

Result<QByteArray> FileSystem::readOpened(int fd, const QString& shown) const {
    struct stat st {};
    calls_->fstat(fd, &st);
    QByteArray out;
    qsizetype done = 0;
    int err = 0;
    try {
        // The stated length in one block, and no more: a file whose data
        // never ends (/proc/self/pagemap) ends there too.
        out.resize(qsizetype(st.st_size));
        // A read that ends early cuts the buffer to what arrived: a file stated at 4096 bytes that
        // yields 1000 before end of file gives 1000 bytes.
        while (done < out.size()) {
            const ssize_t n = calls_->read(fd, out.data() + done, size_t(out.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            // The error is kept and the loop stops; the descriptor is closed before the error is
            // reported.
            if (n < 0)
                err = errno;
            if (n <= 0)
                break;
            done += n;
        }
        out.truncate(done);
    } catch (const std::bad_alloc&) {
        // A stated length too large to allocate ends here with a memory message, and the
        // descriptor is still closed.
        calls_->close(fd);
        return Outcome::failure(noMemory(shown));
    }
    calls_->close(fd);
    if (err != 0)
        return Outcome::failure(sysError(QStringLiteral("Ошибка чтения файла"), shown, err));
    return out;
}

Outcome FileSystem::replaceFile(const QString& windowsPath, const QByteArray& content, AtLink link) const {
    return replaceFile(windowsPath, wholeContent(content), link);
}

Outcome FileSystem::replaceFile(const QString& windowsPath, const ContentWriter& content, AtLink link) const {
    const QString host = toHost(windowsPath);
    // A trailing separator names a folder rather than a file, and it is refused before any system
    // call.
    if (host.isEmpty() || windowsPath.endsWith(QLatin1Char('\\')) || windowsPath.endsWith(QLatin1Char('/')))
        return Outcome::failure(QStringLiteral("Неверное имя файла: «%1»").arg(windowsPath));
    return replaceHost(host, windowsPath, content, link);
}

Outcome FileSystem::replaceHostFile(const QString& hostPath, const QByteArray& content, AtLink link) const {
    return replaceHostFile(hostPath, wholeContent(content), link);
}

Outcome FileSystem::replaceHostFile(const QString& hostPath, const ContentWriter& content, AtLink link) const {
    if (hostPath.isEmpty() || hostPath.endsWith(QLatin1Char('/')))
        return Outcome::failure(QStringLiteral("Неверное имя файла: «%1»").arg(hostPath));
    // Relative to the current folder, taken as it is (no ".." resolved), so
    // the temporary file and a link's target land beside the file.
    QString absolute = hostPath;
    if (!absolute.startsWith(QLatin1Char('/'))) {
        // With "/home/u" as the current folder, "known" becomes "/home/u/known".
        char cwd[PATH_MAX + 1];
        if (!::getcwd(cwd, sizeof cwd))
            return Outcome::failure(sysError(QStringLiteral("Не удалось записать файл"), hostPath, errno));
        absolute = DriveTable::hostName(QByteArray(cwd)) + QLatin1Char('/') + hostPath;
    }
    return replaceHost(absolute, hostPath, content, link);
}

Outcome FileSystem::replaceHost(const QString& host, const QString& shown, const ContentWriter& content,
                                AtLink link) const {
    // Checked through a link too: a link to a FIFO or a device is refused
    // whichever way the link is treated.
    struct stat st {};
    // A missing file passes this test, and the write then creates it.
    if (calls_->stat(DriveTable::hostBytes(host).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Outcome::failure(QStringLiteral("«%1» — это папка, а не файл").arg(shown));
        if (!S_ISREG(st.st_mode))
            return Outcome::failure(
                QStringLiteral("«%1» — не обычный файл (канал или устройство), его нельзя записать").arg(shown));
    }
    // ReplaceTarget writes where a link points and keeps the link; otherwise the rename puts a
    // regular file in the link's place. Mode -1 asks to keep the old file's permissions.
    const QString target = link == AtLink::ReplaceTarget ? writtenPath(*calls_, host) : host;
    return writeThroughTemporary(shown, target, content, -1);
}

Outcome FileSystem::writeThroughTemporary(const QString& windowsPath, const QString& target,
                                          const ContentWriter& content, int mode) const {
    // The new content goes to a hidden temporary file beside the file
    // (temporaryPrefix and six letters or digits, created exclusively with
    // the default permissions) and is renamed over it only when complete.
    // An interruption before the rename leaves that temporary file;
    // removeReplaceLeftovers clears it.
    const QByteArray finalName = DriveTable::hostBytes(target);
    auto failed = [&](int err) {
        return Outcome::failure(sysError(QStringLiteral("Не удалось записать файл"), windowsPath, err));
    };
    // target is absolute, so a "/" is always found, and folderPart keeps it.
    const qsizetype slash = finalName.lastIndexOf('/');
    const QByteArray folderPart = finalName.left(slash + 1);
    QByteArray base = finalName.mid(slash + 1);
    // The marker and the suffix must still fit in one name (255 bytes).
    const QByteArray marker = DriveTable::hostBytes(temporaryPrefix(QString())).mid(1);
    base.truncate(255 - 1 - marker.size() - kReplaceSuffixLength);
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tempName;
    int fd = -1;
    // Up to 100 random names are tried, and only EEXIST leads to another try; any other error
    // fails at once. 62 is the count of letters and digits in kChars, giving names such as
    // ".known.quillmere-new-Ab3x9Q".
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = folderPart + '.' + base + marker;
        for (int i = 0; i < kReplaceSuffixLength; ++i)
            tempName += kChars[QRandomGenerator::global()->bounded(62)];
        fd = calls_->open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    struct stat old {};
    // A mode given by the caller wins. Otherwise a regular file already at the name passes on its
    // permission bits; lstat is used, so a link there passes none. Failing both, the 0666 of the
    // open, less the umask, stands.
    if (mode >= 0)
        calls_->fchmod(fd, mode_t(mode) & 07777);
    else if (calls_->lstat(finalName.constData(), &old) == 0 && S_ISREG(old.st_mode))
        calls_->fchmod(fd, old.st_mode & 07777);
    // Whatever goes wrong before the rename, the temporary file goes and the
    // old file stays as it was.
    auto abandon = [&](Outcome why) {
        calls_->close(fd);
        calls_->unlink(tempName.constData());
        return why;
    };
    DescriptorSink sink(*calls_, fd);
    Outcome written;
    try {
        written = content(sink);
    } catch (const std::bad_alloc&) {
        written = failed(ENOMEM);
    }
    // The sink's own error is reported before the writer's result, because the writer may ignore a
    // failed write.
    if (sink.error() != 0)
        return abandon(failed(sink.error()));
    if (!written)
        return abandon(written);
    // fsync comes before the rename, so the name never points at content that is not yet on disk.
    if (calls_->fsync(fd) != 0) {
        const int err = errno;
        calls_->close(fd);
        calls_->unlink(tempName.constData());
        return failed(err);
    }
    // close can report a deferred write error, so it is checked too; the descriptor is not closed
    // a second time.
    if (calls_->close(fd) != 0) {
        const int err = errno;
        calls_->unlink(tempName.constData());
        return failed(err);
    }
    // rename replaces the old name in one step; a failed rename removes the temporary file and
    // leaves the old file untouched.
    if (calls_->rename(tempName.constData(), finalName.constData()) != 0) {
        const int err = errno;
        calls_->unlink(tempName.constData());
        return failed(err);
    }
    // The rename itself reaches the disk with the folder.
    const int dir =
        calls_->open(DriveTable::hostBytes(hostParent(target)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened does not fail the write, since the content is already in
    // place.
    if (dir >= 0) {
        calls_->fsync(dir);
        calls_->close(dir);
    }
    return Outcome();
}

QString FileSystem::temporaryPrefix(const QString& name) {
    // For "known" this gives ".known.quillmere-new-".
    return QLatin1Char('.') + name + QStringLiteral(".quillmere-new-");
}

int FileSystem::removeReplaceLeftovers(const QString& folderPath, const QStringList& names) const {
    const Result<std::vector<FolderEntry>> entries = listFolder(folderPath);
    // A folder that cannot be listed yields 0, not an error.
    if (!entries)
        return 0;
    const QString host = toHost(folderPath);
    auto isLeftoverOf = [](const QString& entry, const QString& name) {
        const QString prefix = temporaryPrefix(name);
        // The name must have the exact length, with only letters or digits after the prefix:
        // "known" matches ".known.quillmere-new-Ab3x9Q" but not a name with more after it.
        if (entry.size() != prefix.size() + kReplaceSuffixLength || !entry.startsWith(prefix))
            return false;
        const QStringView suffix = QStringView(entry).mid(prefix.size());
        return std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        });
    };
    int removed = 0;
    for (const QString& name : names) {
        // Under the file's lock: a writer holds it for as long as its
        // temporary file exists, so what is found now is a leftover.
        FileLock lock(*this);
        bool locked = false;
        for (const FolderEntry& e : *entries) {
            // Folders and links are never removed, whatever their names are.
            if (e.isFolder || e.isLink || !isLeftoverOf(e.name, name))
                continue;
            // The lock is taken only at the first leftover found. If a writer holds it, that
            // writer's temporary file may still be in use, so the name is skipped. The lock is
            // released when `lock` goes out of scope at the end of each name.
            if (!locked && !(locked = lock.tryAcquire(join(folderPath, name))))
                break;
            const QByteArray path = DriveTable::hostBytes(host + QLatin1Char('/') + e.name);
            struct stat st {};
            // lstat is done again on the path, since the listing may be out of date; only a
            // regular file is unlinked and counted.
            if (calls_->lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
                calls_->unlink(path.constData()) == 0)
                ++removed;
        }
    }
    return removed;
}

bool FileSystem::isReadOnly(const QString& windowsPath) const {
    const QString host = toHost(windowsPath);
    const QByteArray enc = DriveTable::hostBytes(host);
    struct stat st {};
    // An unmapped, missing or non-regular path is not read-only.
    if (host.isEmpty() || calls_->stat(enc.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Read-only when either the access test fails or no write bit is set at all, as in deleteFile.
    return calls_->access(enc.constData(), W_OK) != 0 || !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

bool FileSystem::fileExists(const QString& windowsPath) const {
    const QString host = toHost(windowsPath);
    struct stat st {};
    // stat follows links, so a link to a regular file counts as a file.
    return !host.isEmpty() && calls_->stat(DriveTable::hostBytes(host).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileSystem::folderExists(const QString& windowsPath) const {
    const QString host = toHost(windowsPath);
    struct stat st {};
    return !host.isEmpty() && calls_->stat(DriveTable::hostBytes(host).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystem::sameFile(const QString& windowsPath, const QString& otherWindowsPath) const {
    const QString a = toHost(windowsPath);
    const QString b = toHost(otherWindowsPath);
    struct stat sa {};
    struct stat sb {};
    return !a.isEmpty() && !b.isEmpty() && calls_->stat(DriveTable::hostBytes(a).constData(), &sa) == 0 &&
           calls_->stat(DriveTable::hostBytes(b).constData(), &sb) == 0 && S_ISREG(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

Outcome FileSystem::createFolder(const QString& windowsPath) const {
    const QString host = toHost(windowsPath);
    if (host.isEmpty())
        return noDrive(windowsPath);
    // Makes one level only, with 0755 less the umask; an existing folder fails with EEXIST.
    if (calls_->mkdir(DriveTable::hostBytes(host).constData(), 0755) != 0)
        return Outcome::failure(sysError(QStringLiteral("Не удалось создать папку"), windowsPath, errno));
    return Outcome();
}

Outcome FileSystem::copyFile(const QString& source, const QString& destination, bool overwrite) const {
    const QString from = toHost(source);
    const QString to = toHost(destination);
    if (from.isEmpty() || to.isEmpty())
        return noDrive(from.isEmpty() ? source : destination);
    // The whole source is read into memory first, through the same regular-file checks as any
    // read.
    const Result<QByteArray> data = readFile(source);
    if (!data)
        return data.outcome();  // names the file and says why
    struct stat st {};
    // The source's permission bits, execute bits included, go to the copy.
    if (calls_->stat(DriveTable::hostBytes(from).constData(), &st) != 0)
        return Outcome::failure(sysError(QStringLiteral("Не удалось прочитать файл"), source, errno));
    struct stat existing {};
    const QByteArray toName = DriveTable::hostBytes(to);
    // stat follows links, so without overwrite a link to an existing file also blocks the copy.
    if (!overwrite && calls_->stat(toName.constData(), &existing) == 0)
        return Outcome::failure(QStringLiteral("Файл «%1» уже существует").arg(destination));
    // The rename replaces a link planted at the destination; writing through
    // it would overwrite (and make executable) whatever file it points to.
    return writeThroughTemporary(destination, to, wholeContent(*data), int(st.st_mode & 07777));
}

Outcome FileSystem::installFile(const QString& windowsPath, const QByteArray& content) const {
    const QString host = toHost(windowsPath);
    if (host.isEmpty() || windowsPath.endsWith(QLatin1Char('\\')) || windowsPath.endsWith(QLatin1Char('/')))
        return Outcome::failure(QStringLiteral("Неверное имя файла: «%1»").arg(windowsPath));
    struct stat st {};
    int mode = 0644;
    // lstat: a regular file keeps its bits, while a link or any other non-folder gets 0644 and is
    // replaced by the rename.
    if (calls_->lstat(DriveTable::hostBytes(host).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Outcome::failure(QStringLiteral("«%1» — это папка, а не файл").arg(windowsPath));
        if (S_ISREG(st.st_mode))
            mode = int(st.st_mode & 07777);
    }
    return writeThroughTemporary(windowsPath, host, wholeContent(content), mode);
}

Outcome FileSystem::deleteFile(const QString& windowsPath, bool force) const {
    const QString host = toHost(windowsPath);
    if (host.isEmpty())
        return noDrive(windowsPath);
    const QByteArray enc = DriveTable::hostBytes(host);
    struct stat st {};
    struct stat lst {};
    // Both tests are needed: a link whose target is gone fails stat but is still found by lstat,
    // and it can be removed.
    const bool exists = calls_->stat(enc.constData(), &st) == 0;
    const bool isLink = calls_->lstat(enc.constData(), &lst) == 0 && S_ISLNK(lst.st_mode);
    if (!exists && !isLink)
        return Outcome::failure(QStringLiteral("Файл «%1» не найден").arg(windowsPath));
    // Read-only means no write permission bit at all, so that the check also
    // holds for the superuser, whom the access test always lets write.
    const bool readOnly = calls_->access(enc.constData(), W_OK) != 0 || !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
    // Read-only matters only for a file: for a link, access and stat look at the target, but
    // unlink removes only the link itself.
    if (!force && readOnly && !isLink)
        return Outcome::failure(QStringLiteral("Файл «%1» только для чтения").arg(windowsPath));
    if (calls_->unlink(enc.constData()) != 0)
        return Outcome::failure(sysError(QStringLiteral("Не удалось удалить файл"), windowsPath, errno));
    return Outcome();
}

FolderInfo FileSystem::folder(const QString& windowsPath) const {
    // Normalise through the host path so "C:\a\\b\" and "c:/a/b" agree, on
    // the path's own drive even where another drive's folder lies inside it.
    const QString host = toHost(windowsPath);
    // A path on an unmapped drive keeps the text as given.
    QString path = windowsPath;
    if (!host.isEmpty()) {
        const QChar letter = DriveTable::driveLetterOf(windowsPath);
        const QString root = drives_.hostFolder(letter);
        // The root's length is cut off the host path: with C: at "/home/u", "c:/a//b/" gives host
        // "/home/u/a/b" and then "C:\a\b".
        QString rest = host.mid(root.size());
        if (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
        path = QString(letter) + QLatin1String(":\\") + rest;
    }
    FolderInfo f;
    f.Path = path;
    // Roots such as "C:\" keep their "\" and get an empty Name; other paths lose a trailing "\".
    if (path.size() > 3 && path.endsWith(QLatin1Char('\\')))
        f.Path.chop(1);
    const qsizetype cut = f.Path.lastIndexOf(QLatin1Char('\\'));
    f.Name = (f.Path.size() <= 3) ? QString() : f.Path.mid(cut + 1);
    return f;
}

Result<std::vector<FolderEntry>> FileSystem::listFolder(const QString& windowsPath) const {
    const QString host = toHost(windowsPath);
    if (host.isEmpty())
        return noDrive(windowsPath);
    std::vector<HostEntry> raw;
    if (calls_->listFolder(DriveTable::hostBytes(host).constData(), &raw) != 0)
        return Outcome::failure(sysError(QStringLiteral("Не удалось прочитать папку"), windowsPath, errno));
    std::vector<FolderEntry> entries;
    entries.reserve(raw.size());
    // Names are decoded with hostName, so names that are not valid UTF-8 can be passed back to the
    // system unchanged.
    for (const HostEntry& e : raw)
        entries.push_back({DriveTable::hostName(QByteArray::fromStdString(e.name)), e.isFolder, e.isLink});
    return entries;
}

Result<std::vector<FolderInfo>> FileSystem::subFolders(const QString& windowsPath) const {
    const Result<std::vector<FolderEntry>> entries = listFolder(windowsPath);
    if (!entries)
        return entries.outcome();
    const QString base = folder(windowsPath).Path;
    std::vector<FolderInfo> folders;
    for (const FolderEntry& e : *entries) {
        // Links to folders are left out.
        if (e.isFolder && !e.isLink)
            folders.push_back({join(base, e.name), e.name});
    }
    return folders;
}

Result<QStringList> FileSystem::fileNames(const QString& windowsPath) const {
    const Result<std::vector<FolderEntry>> entries = listFolder(windowsPath);
    if (!entries)
        return entries.outcome();
    QStringList names;
    for (const FolderEntry& e : *entries) {
        // Every entry not marked as a folder is included, links and non-regular entries among
        // them.
        if (!e.isFolder)
            names.append(e.name);
    }
    return names;
}

bool FileSystem::folderDevice(const QString& windowsPath, quint64* device, quint64* inode) const {
    const QString host = toHost(windowsPath);
    struct stat st {};
    // lstat, so a link to a folder is not taken for one; device must not be null, while inode may
    // be.
    if (host.isEmpty() || calls_->lstat(DriveTable::hostBytes(host).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    *device = quint64(st.st_dev);
    if (inode)
        *inode = quint64(st.st_ino);
    return true;
}

}  // namespace quill
