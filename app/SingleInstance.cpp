#include "app/SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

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
    : QObject(parent), socketPath_(folder + QLatin1Char('/') + name + QStringLiteral(".socket")) {
    lock_ = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // Held for the whole run: never stale by age, only when its holder is gone.
    lock_->setStaleLockTime(0);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
}

SingleInstance::~SingleInstance() {
    server_.close();
}

SingleInstance::Claim SingleInstance::claim() {
    if (lock_->tryLock(0))
        return Claim::First;
    if (lock_->error() == QLockFile::LockFailedError)
        return Claim::Running;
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
    if (!server_.listen(socketPath_)) {
        error_ = QStringLiteral("Не удалось открыть «%1»: %2").arg(socketPath_, server_.errorString());
        return false;
    }
    return true;
}

void SingleInstance::takeConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, &QLocalSocket::abort);
        timer->start(kClientWaitMs);
        auto read = [this, socket, timer] {
            const QByteArray all = socket->peek(kMaxLine + 1);
            const qsizetype end = all.indexOf('\n');
            if (end < 0) {
                if (all.size() > kMaxLine)
                    socket->abort();
                return;
            }
            timer->stop();
            const std::optional<DesktopRequest> request = DesktopRequest::decode(QByteArrayView(all).first(end));
            socket->read(end + 1);
            if (!request) {
                socket->abort();
                return;
            }
            emit requestReceived(*request);
            socket->write(kAnswer);
            socket->flush();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        if (socket->bytesAvailable() > 0)
            read();
    }
}

bool SingleInstance::handOver(const DesktopRequest& request, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running program takes the lock before it listens: a start in
    // between waits for the socket.
    for (;;) {
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired()) {
            error_ = QStringLiteral("Запущенная программа Quillmere не отвечает (%1).").arg(socket.errorString());
            return false;
        }
        QThread::msleep(50);
    }
    if (!peerIsThisUser(socket.socketDescriptor())) {
        error_ = QStringLiteral("«%1» открыт не этим пользователем.").arg(socketPath_);
        return false;
    }
    socket.write(request.encode());
    socket.flush();
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < 16) {
        const bool more =
            socket.bytesAvailable() > 0 || socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        answer += socket.readAll();
        if (!more)
            break;
    }
    if (answer != kAnswer) {
        error_ = QStringLiteral("Запущенная программа Quillmere не приняла запрос.");
        return false;
    }
    return true;
}

}  // namespace quill
