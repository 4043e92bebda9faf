#pragma once
// Drive letters mapped onto host folders.  Inside the programs every path is a
// Windows-style text ("C:\Documents\book.txt") built by joining with "\";
// this table turns such a path into a host path at the boundary and back.
//
// Default mapping: C: is the user's home folder, Z: is "/", mounted removable
// volumes take D: onward, and A: exists only where a floppy device does.

#include <QChar>
#include <QList>
#include <QString>
#include <map>

namespace quill {

class DriveTable {
public:
    DriveTable() = default;

    /// The mapping of a normal session (see the header comment).
    static DriveTable defaults();

    /// Maps `letter` (any case) onto the host folder `hostFolder`.
    void map(QChar letter, const QString& hostFolder);
    void unmap(QChar letter);
    void clear() { drives_.clear(); }

    /// Upper-case letters of the mapped drives, in alphabetical order.
    QList<QChar> letters() const;
    bool isMapped(QChar letter) const;
    /// The host folder of a drive; empty when the letter is not mapped.
    QString hostFolder(QChar letter) const;
    /// True when the drive's folder exists and can be listed.
    bool isReadable(QChar letter) const;

    /// "C:\a\b.txt" -> "<host of C:>/a/b.txt".  Both "\" and "/" separate;
    /// repeated separators and "." collapse; ".." never climbs above the
    /// drive's root.  Empty when the text names no mapped drive.
    QString toHost(const QString& windowsPath) const;

    /// The reverse: the drive whose folder holds `hostPath` most closely
    /// (the longest match) names it.  A drive root gives "X:\", any other
    /// folder or file has no closing "\".  Empty when no drive holds it.
    QString toWindows(const QString& hostPath) const;

    /// The current folder of a drive (its root until changed), the folder a
    /// folder list moves to when it is set to that drive.
    QString currentFolder(QChar letter) const;
    void setCurrentFolder(const QString& windowsPath);

    /// The Windows path of the process's current folder, or "C:\".
    QString processCurrentFolder() const;

    /// The letter of a Windows path ("c:\x" -> 'C'), or a null QChar.
    static QChar driveLetterOf(const QString& windowsPath);

    /// A host file name's bytes as text: UTF-8, where a byte that is not
    /// part of valid UTF-8 becomes the lone code unit U+DC80..U+DCFF, so
    /// that every name a folder holds can be shown and named again.
    static QString hostName(const QByteArray& bytes);
    /// The reverse: the bytes of a host path for the system calls.
    static QByteArray hostBytes(const QString& hostPath);

private:
    std::map<char16_t, QString> drives_;   // upper-case letter -> host folder
    std::map<char16_t, QString> current_;  // upper-case letter -> Windows path
};

}  // namespace quill
