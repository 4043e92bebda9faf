#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <new>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {

// The reason of a failed system call, in Russian, as every message of the
// programs is (the system's own texts are English and name host paths).
QString errnoText(int err) {
    switch (err) {
    case EACCES:
    case EPERM: return QStringLiteral("доступ запрещён");
    case EROFS: return QStringLiteral("диск только для чтения");
    case ENOENT: return QStringLiteral("файл или папка не найдены");
    case ENOTDIR: return QStringLiteral("часть пути — не папка");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    case EEXIST: return QStringLiteral("уже существует");
    case ENOTEMPTY: return QStringLiteral("папка не пуста");
    case ENOSPC: return QStringLiteral("на диске нет места");
    case EDQUOT: return QStringLiteral("превышена квота на диске");
    case EFBIG: return QStringLiteral("файл слишком велик");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя");
    case ELOOP: return QStringLiteral("слишком много символических ссылок");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("файл занят другой программой");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    case ENOMEM: return QStringLiteral("не хватает памяти");
    case EINVAL: return QStringLiteral("недопустимое имя");
    case EXDEV: return QStringLiteral("файл на другом диске");
    case ENODEV:
    case ENXIO: return QStringLiteral("устройство недоступно");
    case EIO: return QStringLiteral("ошибка ввода-вывода");
    case 0: return QStringLiteral("ошибка ввода-вывода");
    default: return QStringLiteral("системная ошибка %1").arg(err);
    }
}

namespace {

QString sysError(const QString& what, const QString& path, int err) {
    return QStringLiteral("%1 «%2»: %3").arg(what, path, errnoText(err));
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString noDrive(const QString& path) {
    return QStringLiteral("Нет такого диска: «%1»").arg(path);
}

// Only regular files are read or written as files: a folder, a FIFO, a
// device or a socket in a file's place is refused with a message, checked on
// the opened descriptor so nothing can be swapped in between.  The file was
// opened without blocking; that flag is cleared again for the reads.
bool checkRegularFile(int fd, const QString& path, QString* error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setError(error, sysError(QStringLiteral("Не удалось открыть файл"), path, errno));
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        setError(error, QStringLiteral("«%1» — это папка, а не файл").arg(path));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error,
                 QStringLiteral("«%1» — не обычный файл (канал или устройство), его нельзя прочитать").arg(path));
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        setError(error, sysError(QStringLiteral("Не удалось открыть файл"), path, errno));
        return false;
    }
    return true;
}

QString noMemory(const QString& path) {
    return QStringLiteral("Недостаточно памяти, чтобы прочитать файл «%1»").arg(path);
}

}  // namespace

// ---------------------------------------------------------------- BinaryFile

BinaryFile::~BinaryFile() { close(); }

bool BinaryFile::open(const QString& windowsPath, QString* error) {
    close();
    path_ = windowsPath;
    const QString host = fs_.toHost(windowsPath);
    if (host.isEmpty()) {
        setError(error, noDrive(windowsPath));
        return false;
    }
    const QByteArray enc = DriveTable::hostBytes(host);
    // Opened without blocking, so a FIFO or a device in the file's place
    // cannot hold the program up before the check below refuses it.
    fd_ = ::open(enc.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd_ < 0) {
        setError(error, sysError(QStringLiteral("Не удалось открыть файл"), windowsPath, errno));
        return false;
    }
    QString why;
    if (!checkRegularFile(fd_, windowsPath, &why)) {
        close();
        setError(error, why);
        return false;
    }
    pos_ = 0;
    return true;
}

qint64 BinaryFile::length() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

QByteArray BinaryFile::readAll(QString* error) {
    const qint64 len = length();
    QByteArray out(len, Qt::Uninitialized);
    qint64 done = 0;
    while (done < len) {
        const ssize_t n = ::pread(fd_, out.data() + done, size_t(len - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                setError(error, sysError(QStringLiteral("Ошибка чтения файла"), path_, errno));
            out.truncate(done);
            pos_ = done;
            return n < 0 ? QByteArray() : out;
        }
        done += n;
    }
    pos_ = done;
    return out;
}

QByteArray BinaryFile::readRecord(int n, QString* error) {
    QByteArray out(n, '\0');
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd_, out.data() + done, size_t(n - done), done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            setError(error, sysError(QStringLiteral("Ошибка чтения файла"), path_, errno));
        if (r <= 0)
            break;
        done += r;
    }
    pos_ = n;
    return out;
}

bool BinaryFile::writeRecord(const QByteArray& record, QString* error) {
    pos_ = 0;
    return write(record, error);
}

bool BinaryFile::write(const QByteArray& bytes, QString* error) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.constData() + done, size_t(bytes.size() - done), pos_ + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(error, sysError(QStringLiteral("Ошибка записи в файл"), path_, errno));
            return false;
        }
        done += n;
    }
    pos_ += done;
    return true;
}

void BinaryFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// ---------------------------------------------------------------- FileSystem

FileSystem::FileSystem(DriveTable drives) : drives_(std::move(drives)) {}

QString FileSystem::join(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('\\') + name;
}

int FileSystem::openForReading(const QString& windowsPath, QString* error) const {
    const QString host = toHost(windowsPath);
    if (host.isEmpty()) {
        setError(error, noDrive(windowsPath));
        return -1;
    }
    const QByteArray enc = DriveTable::hostBytes(host);
    const int fd = ::open(enc.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        setError(error, sysError(QStringLiteral("Не удалось открыть файл"), windowsPath, errno));
        return -1;
    }
    if (!checkRegularFile(fd, windowsPath, error)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool FileSystem::readFile(const QString& windowsPath, QByteArray* content, QString* error) const {
    const int fd = openForReading(windowsPath, error);
    if (fd < 0)
        return false;
    struct stat st {};
    ::fstat(fd, &st);
    QByteArray out;
    qsizetype done = 0;
    int err = 0;
    try {
        // The stated length in one block; a file that grows meanwhile is
        // read on to its end.
        out.resize(qsizetype(st.st_size));
        char more[16 * 1024];
        for (;;) {
            const bool inPlace = done < out.size();
            const ssize_t n =
                inPlace ? ::read(fd, out.data() + done, size_t(out.size() - done)) : ::read(fd, more, sizeof more);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                err = errno;
            if (n <= 0)
                break;
            if (!inPlace)
                out.append(more, n);
            done += n;
        }
        out.truncate(done);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        setError(error, noMemory(windowsPath));
        return false;
    }
    ::close(fd);
    if (err != 0) {
        setError(error, sysError(QStringLiteral("Ошибка чтения файла"), windowsPath, err));
        return false;
    }
    *content = std::move(out);
    return true;
}

bool FileSystem::replaceFile(const QString& windowsPath, const QByteArray& content, QString* error) const {
    const QString host = toHost(windowsPath);
    if (host.isEmpty() || windowsPath.endsWith(QLatin1Char('\\')) || windowsPath.endsWith(QLatin1Char('/'))) {
        setError(error, QStringLiteral("Неверное имя файла: «%1»").arg(windowsPath));
        return false;
    }
    if (QFileInfo(host).isDir()) {
        setError(error, QStringLiteral("«%1» — это папка, а не файл").arg(windowsPath));
        return false;
    }
    // The new content goes to "<name>.XXXXXX" beside the file (six letters
    // or digits, created exclusively with the default permissions) and is
    // renamed over it only when complete.  An interruption before the rename
    // leaves that temporary file; removeReplaceLeftovers clears it.
    QString target = host;
    const QFileInfo info(host);
    if (info.isSymLink())
        target = info.symLinkTarget();
    const QByteArray finalName = DriveTable::hostBytes(target);
    {
        // A FIFO or a device in the file's place is never replaced.
        struct stat st {};
        if (::stat(finalName.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            setError(
                error,
                QStringLiteral("«%1» — не обычный файл (канал или устройство), его нельзя записать").arg(windowsPath));
            return false;
        }
    }
    auto failed = [&](int err) {
        setError(error, sysError(QStringLiteral("Не удалось записать файл"), windowsPath, err));
        return false;
    };
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = finalName + '.';
        for (int i = 0; i < kReplaceSuffixLength; ++i)
            tempName += kChars[QRandomGenerator::global()->bounded(62)];
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    struct stat old {};
    if (::stat(finalName.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(tempName.constData());
            return failed(err);
        }
        done += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        return failed(err);
    }
    if (::rename(tempName.constData(), finalName.constData()) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        return failed(err);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(DriveTable::hostBytes(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int FileSystem::removeReplaceLeftovers(const QString& folderPath, const QStringList& names) const {
    std::vector<FolderEntry> entries;
    if (!listFolder(folderPath, &entries))
        return 0;
    const QString host = toHost(folderPath);
    auto isLeftover = [&](const QString& entry) {
        for (const QString& name : names) {
            if (entry.size() != name.size() + 1 + kReplaceSuffixLength || !entry.startsWith(name) ||
                entry.at(name.size()) != QLatin1Char('.'))
                continue;
            const QStringView suffix = QStringView(entry).mid(name.size() + 1);
            if (std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
                    const char16_t u = c.unicode();
                    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
                }))
                return true;
        }
        return false;
    };
    int removed = 0;
    for (const FolderEntry& e : entries) {
        if (e.isFolder || e.isLink || !isLeftover(e.name))
            continue;
        const QByteArray path = DriveTable::hostBytes(host + QLatin1Char('/') + e.name);
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool FileSystem::fileExists(const QString& windowsPath) const {
    const QString host = toHost(windowsPath);
    struct stat st {};
    return !host.isEmpty() && ::stat(DriveTable::hostBytes(host).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileSystem::folderExists(const QString& windowsPath) const {
    const QString host = toHost(windowsPath);
    struct stat st {};
    return !host.isEmpty() && ::stat(DriveTable::hostBytes(host).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystem::createFolder(const QString& windowsPath, QString* error) const {
    const QString host = toHost(windowsPath);
    if (host.isEmpty()) {
        setError(error, noDrive(windowsPath));
        return false;
    }
    const QByteArray enc = DriveTable::hostBytes(host);
    if (::mkdir(enc.constData(), 0755) != 0) {
        setError(error, sysError(QStringLiteral("Не удалось создать папку"), windowsPath, errno));
        return false;
    }
    return true;
}

bool FileSystem::copyFile(const QString& source, const QString& destination, bool overwrite, QString* error) const {
    const QString from = toHost(source);
    const QString to = toHost(destination);
    if (from.isEmpty() || to.isEmpty()) {
        setError(error, noDrive(from.isEmpty() ? source : destination));
        return false;
    }
    QFile in(from);
    if (!QFileInfo(from).isFile() || !in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Не удалось прочитать файл «%1»").arg(source));
        return false;
    }
    if (!overwrite && QFileInfo::exists(to)) {
        setError(error, QStringLiteral("Файл «%1» уже существует").arg(destination));
        return false;
    }
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("Не удалось прочитать файл «%1»").arg(source));
        return false;
    }
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        setError(error, QStringLiteral("Не удалось записать файл «%1»: %2").arg(destination, errnoText(errno)));
        return false;
    }
    QFile::setPermissions(to, in.permissions());
    return true;
}

bool FileSystem::deleteFile(const QString& windowsPath, bool force, QString* error) const {
    const QString host = toHost(windowsPath);
    if (host.isEmpty()) {
        setError(error, noDrive(windowsPath));
        return false;
    }
    QFileInfo info(host);
    if (!info.exists() && !info.isSymLink()) {
        setError(error, QStringLiteral("Файл «%1» не найден").arg(windowsPath));
        return false;
    }
    // Read-only means no write permission bit at all, so that the check also
    // holds for the superuser, whom the access test always lets write.
    const bool readOnly =
        !info.isWritable() || !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    if (!force && readOnly && !info.isSymLink()) {
        setError(error, QStringLiteral("Файл «%1» только для чтения").arg(windowsPath));
        return false;
    }
    const QByteArray enc = DriveTable::hostBytes(host);
    if (::unlink(enc.constData()) != 0) {
        setError(error, sysError(QStringLiteral("Не удалось удалить файл"), windowsPath, errno));
        return false;
    }
    return true;
}

FolderInfo FileSystem::folder(const QString& windowsPath) const {
    // Normalise through the host path so "C:\a\\b\" and "c:/a/b" agree, on
    // the path's own drive even where another drive's folder lies inside it.
    const QString host = toHost(windowsPath);
    QString path = windowsPath;
    if (!host.isEmpty()) {
        const QChar letter = DriveTable::driveLetterOf(windowsPath);
        const QString root = drives_.hostFolder(letter);
        QString rest = host.mid(root.size());
        if (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
        path = QString(letter) + QLatin1String(":\\") + rest;
    }
    FolderInfo f;
    f.Path = path;
    if (path.size() > 3 && path.endsWith(QLatin1Char('\\')))
        f.Path.chop(1);
    const qsizetype cut = f.Path.lastIndexOf(QLatin1Char('\\'));
    f.Name = (f.Path.size() <= 3) ? QString() : f.Path.mid(cut + 1);
    return f;
}

bool FileSystem::listFolder(const QString& windowsPath, std::vector<FolderEntry>* entries, QString* error) const {
    entries->clear();
    const QString host = toHost(windowsPath);
    if (host.isEmpty()) {
        setError(error, noDrive(windowsPath));
        return false;
    }
    const QByteArray enc = DriveTable::hostBytes(host);
    DIR* d = ::opendir(enc.constData());
    if (!d) {
        setError(error, sysError(QStringLiteral("Не удалось прочитать папку"), windowsPath, errno));
        return false;
    }
    const int dfd = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        FolderEntry fe;
        fe.name = DriveTable::hostName(QByteArray(n));
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_LNK) {
            fe.isLink = true;
            struct stat st {};
            fe.isFolder = ::fstatat(dfd, n, &st, 0) == 0 && S_ISDIR(st.st_mode);
        } else {
            fe.isFolder = type == DT_DIR;
        }
        entries->push_back(std::move(fe));
    }
    ::closedir(d);
    return true;
}

bool FileSystem::subFolders(const QString& windowsPath, std::vector<FolderInfo>* folders, QString* error) const {
    folders->clear();
    std::vector<FolderEntry> entries;
    if (!listFolder(windowsPath, &entries, error))
        return false;
    const QString base = folder(windowsPath).Path;
    for (const FolderEntry& e : entries) {
        if (e.isFolder && !e.isLink)
            folders->push_back({join(base, e.name), e.name});
    }
    return true;
}

bool FileSystem::fileNames(const QString& windowsPath, QStringList* names, QString* error) const {
    names->clear();
    std::vector<FolderEntry> entries;
    if (!listFolder(windowsPath, &entries, error))
        return false;
    for (const FolderEntry& e : entries) {
        if (!e.isFolder)
            names->append(e.name);
    }
    return true;
}

bool FileSystem::folderDevice(const QString& windowsPath, quint64* device) const {
    const QString host = toHost(windowsPath);
    struct stat st {};
    if (host.isEmpty() || ::lstat(DriveTable::hostBytes(host).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    *device = quint64(st.st_dev);
    return true;
}

}  // namespace quill
