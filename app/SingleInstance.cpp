#include "app/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/DriveTable.h"

namespace quill {
namespace {

// A request line is short; anything longer is not one of ours.
constexpr qsizetype kMaxLine = 64 * 1024;
// A client that connects and says nothing is dropped after this.
constexpr int kClientWaitMs = 5000;
const QByteArray kAnswer = "ok\n";

bool isOwnPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The address of the socket at `path`; false when the path is too long for one.
bool socketAddress(const QString& path, sockaddr_un* address) {
    const QByteArray bytes = DriveTable::hostBytes(path);
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

// One later start's connection to the first program: its request line is
// read as it comes, answered, and the connection closed.  It deletes itself.
class Client : public QObject {
public:
    Client(int fd, SingleInstance* owner, std::function<void(const DesktopRequest&)> deliver)
        : QObject(owner), fd_(fd), deliver_(std::move(deliver)), notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Client::readMore);
        QTimer::singleShot(kClientWaitMs, this, &Client::finish);
    }
    ~Client() override { ::close(fd_); }

private:
    void readMore() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0)
                return finish();  // gone before its line ended
            line_.append(buffer, n);
            if (line_.contains('\n'))
                return answer();
            if (line_.size() > kMaxLine)
                return finish();
        }
    }

    void answer() {
        const qsizetype end = line_.indexOf('\n');
        const std::optional<DesktopRequest> request = DesktopRequest::decode(QByteArrayView(line_).first(end));
        if (!request)
            return finish();
        deliver_(*request);
        // Three bytes into a fresh connection's empty buffer: written whole.
        [[maybe_unused]] const ssize_t written =
            ::send(fd_, kAnswer.constData(), std::size_t(kAnswer.size()), MSG_NOSIGNAL);
        finish();
    }

    void finish() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    int fd_;
    std::function<void(const DesktopRequest&)> deliver_;
    QSocketNotifier notifier_;
    QByteArray line_;
};

}  // namespace

QByteArray DesktopRequest::encode() const {
    switch (kind) {
        case Kind::LookUp:
            return "lookup " + text.toUtf8().toPercentEncoding() + '\n';
        case Kind::Open:
            // A file name's bytes as the system has them, UTF-8 or not.
            return "open " + DriveTable::hostBytes(text).toPercentEncoding() + '\n';
        case Kind::Raise:
            break;
    }
    return "raise\n";
}

std::optional<DesktopRequest> DesktopRequest::decode(QByteArrayView line) {
    if (line == "raise")
        return DesktopRequest{};
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return std::nullopt;
    const QByteArrayView verb = line.first(space);
    const QByteArray value = QByteArray::fromPercentEncoding(line.sliced(space + 1).toByteArray());
    if (verb == "lookup")
        return DesktopRequest{Kind::LookUp, QString::fromUtf8(value)};
    if (verb == "open" && value.startsWith('/'))
        return DesktopRequest{Kind::Open, DriveTable::hostName(value)};
    return std::nullopt;
}

QString runtimeFolder() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (xdg.startsWith('/') && isOwnPrivateFolder(xdg))
        return DriveTable::hostName(xdg);
    // No runtime folder of the user's own: one in the temporary folder, made
    // for the user alone; one that someone else made is not used.
    const QByteArray own = QFile::encodeName(QDir::tempPath()) + "/quillmere-" + QByteArray::number(::geteuid());
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isOwnPrivateFolder(own) ? DriveTable::hostName(own) : QString();
}

QString instanceName(const QString& userFolder) {
    const QByteArray folder = DriveTable::hostBytes(QDir::cleanPath(userFolder));
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("quillmere-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(hash));
}

bool peerIsThisUser(qintptr fd) {
    struct ucred cred {};
    socklen_t length = sizeof cred;
    return ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && length == sizeof cred &&
           cred.uid == ::geteuid();
}

bool removeStaleSocket(const QString& path) {
    const QByteArray bytes = DriveTable::hostBytes(path);
    struct stat st {};
    if (::lstat(bytes.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return ::unlink(bytes.constData()) == 0 || errno == ENOENT;
}

SingleInstance::SingleInstance(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent),
      socketPath_(folder + QLatin1Char('/') + name + QStringLiteral(".socket")),
      lockPath_(folder + QLatin1Char('/') + name + QStringLiteral(".lock")) {}

SingleInstance::~SingleInstance() {
    if (listening_ >= 0) {
        delete incoming_;
        ::close(listening_);
        // Ours while the lock is held: a later start finds no socket.
        ::unlink(DriveTable::hostBytes(socketPath_).constData());
    }
    // The lock file stays: removed, a start that has it open could lock it
    // while another makes a new one.
    if (lock_ >= 0)
        ::close(lock_);
}

SingleInstance::Claim SingleInstance::claim() {
    const int fd =
        ::open(DriveTable::hostBytes(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock_ = fd;
            return Claim::First;
        }
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Claim::Running;
    }
    error_ = QStringLiteral("Не удалось создать файл блокировки «%1».").arg(QFileInfo(socketPath_).path());
    return Claim::Failed;
}

bool SingleInstance::listen() {
    // Only the holder of the lock gets here, so a socket that is there is
    // one a program that ended left behind; it is removed only when it is
    // a socket of this user.
    if (!removeStaleSocket(socketPath_)) {
        error_ = QStringLiteral("«%1» занят чужим файлом.").arg(socketPath_);
        return false;
    }
    sockaddr_un address;
    if (!socketAddress(socketPath_, &address)) {
        error_ = QStringLiteral("Не удалось открыть «%1»: слишком длинный путь.").arg(socketPath_);
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error_ = QStringLiteral("Не удалось открыть «%1»: %2").arg(socketPath_, systemError(errno));
        return false;
    }
    // The socket is the user's alone (its folder is too).
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        error_ = QStringLiteral("Не удалось открыть «%1»: %2").arg(socketPath_, systemError(error));
        return false;
    }
    listening_ = fd;
    incoming_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &SingleInstance::takeConnections);
    return true;
}

void SingleInstance::takeConnections() {
    for (;;) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;  // none waiting (or no descriptor free: tried again on the next one)
        }
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        new Client(fd, this, [this](const DesktopRequest& request) { emit requestReceived(request); });
    }
}

bool SingleInstance::handOver(const DesktopRequest& request, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    auto remainingMs = [&deadline] { return int(std::clamp<qint64>(deadline.remainingTime(), 1, 60000)); };
    sockaddr_un address;
    if (!socketAddress(socketPath_, &address)) {
        error_ =
            QStringLiteral("Запущенная программа Quillmere не отвечает (слишком длинный путь «%1»).").arg(socketPath_);
        return false;
    }
    int fd = -1;
    // The running program takes the lock before it listens: a start in
    // between waits for the socket.
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (deadline.hasExpired()) {
            error_ = QStringLiteral("Запущенная программа Quillmere не отвечает (%1).").arg(systemError(error));
            return false;
        }
        QThread::msleep(50);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (!peerIsThisUser(fd)) {
        error_ = QStringLiteral("«%1» открыт не этим пользователем.").arg(socketPath_);
        return false;
    }
    const QByteArray line = request.encode();
    qsizetype sent = 0;
    while (sent < line.size()) {
        pollfd out{fd, POLLOUT, 0};
        if (::poll(&out, 1, remainingMs()) <= 0 && !deadline.hasExpired())
            continue;
        const ssize_t n =
            ::send(fd, line.constData() + sent, std::size_t(line.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += n;
        else if (deadline.hasExpired() || (n < 0 && errno != EAGAIN && errno != EINTR))
            break;
    }
    QByteArray answer;
    while (sent == line.size() && !answer.endsWith('\n') && answer.size() < 16) {
        pollfd in{fd, POLLIN, 0};
        if (::poll(&in, 1, remainingMs()) <= 0) {
            if (deadline.hasExpired())
                break;
            continue;
        }
        char buffer[16];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            answer.append(buffer, n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    if (answer != kAnswer) {
        error_ = QStringLiteral("Запущенная программа Quillmere не приняла запрос.");
        return false;
    }
    return true;
}

}  // namespace quill
