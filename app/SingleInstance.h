#pragma once
// One running Quillmere per user and data folder.  The first program holds a
// lock on a file for its whole run (the system drops it when the program
// ends, however it ends) and listens on a local socket in the user's
// runtime folder; a later start finds the lock held, hands its request (look
// up a word, open a file, or only come to the front) over the socket and
// ends.  So two programs never hold the same "known" and "options" at once,
// and a key bound to "quillmere --lookup" answers in the running window.
//
// The names come from the folder that holds the user's files, so programs
// started from different folders with files of their own do not meet.  The
// socket and the lock are the user's alone: the folder is checked to be the
// user's, the socket is made for the user only, and each end checks that the
// other runs as the same user.  Plain local sockets of the system, watched
// by the event loop: the program loads no network library for them.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace quill {

/// What a start of the program asks of the running one.
struct DesktopRequest {
    enum class Kind { Raise, LookUp, Open };
    Kind kind = Kind::Raise;
    /// LookUp: the text to look a word up in; Open: the file's absolute host path.
    QString text;

    /// One line of the socket's protocol: "raise", "lookup TEXT" or
    /// "open PATH", the text percent-encoded, ending in a line break.
    QByteArray encode() const;
    /// The request of one line (without its line break); none for a line
    /// that is not one.
    static std::optional<DesktopRequest> decode(QByteArrayView line);
    bool operator==(const DesktopRequest&) const = default;
};

/// The user's runtime folder: $XDG_RUNTIME_DIR when it is a folder of this
/// user that nobody else can write, else a folder of the user's own in the
/// temporary folder, made when missing.  Empty when neither can be had.
QString runtimeFolder();

/// The name of the socket and lock of the user's files in `userFolder` (a
/// host path): "quillmere-<uid>-<hash of the folder>".
QString instanceName(const QString& userFolder);

/// True when the peer of the connected local socket `fd` runs as this user.
bool peerIsThisUser(qintptr fd);

/// Removes `path` when it is a socket of this user (left behind by a
/// program that ended without removing it).  False, leaving it alone, when
/// something else is there; true when nothing is.
bool removeStaleSocket(const QString& path);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// The socket and the lock in `folder` under `name`.
    SingleInstance(const QString& folder, const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        First,    // this program holds the lock: it runs and listens
        Running,  // another program holds it: hand the request over
        Failed,   // no lock can be made here (error()): run alone
    };
    Claim claim();

    /// After Claim::First: listens on the socket, a stale one removed
    /// first.  False (error()) when it cannot.
    bool listen();

    /// Hands `request` to the running program and waits for its answer,
    /// up to `timeoutMs`.  False (error()) when no program answered.
    bool handOver(const DesktopRequest& request, int timeoutMs);

    QString socketPath() const { return socketPath_; }
    QString error() const { return error_; }

signals:
    /// A later start asked for this (the first program).
    void requestReceived(const DesktopRequest& request);

private:
    void takeConnections();

    QString socketPath_;
    QString lockPath_;
    int lock_ = -1;       // the lock file's descriptor while this program holds it
    int listening_ = -1;  // the socket's descriptor once listen() has made it
    QSocketNotifier* incoming_ = nullptr;
    QString error_;
};

}  // namespace quill
