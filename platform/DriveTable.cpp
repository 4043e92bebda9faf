/*
 * Maps drive letters to host folders and converts paths both ways: toHost splits a Windows path
 * and resolves "." and ".." itself so it stays under the drive's root, while toWindows picks the
 * drive that holds a host path most closely. Both maps are keyed by the upper-case letter, so
 * every lookup upper-cases first. hostName and hostBytes form a pair that carries file names that
 * are not valid UTF-8 through QString and back byte for byte.
 */
#include "platform/DriveTable.h"

#include <dirent.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace quill {
namespace {

QString cleanHost(const QString& p) {
    QString c = QDir::cleanPath(p);
    // cleanPath of an empty path is empty; the root stands in for it.
    if (c.isEmpty())
        c = QStringLiteral("/");
    return c;
}

// True when `path` is `folder` itself or lies inside it (whole components).
bool hostContains(const QString& folder, const QString& path) {
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // Whole components only: "/home/u" holds "/home/u/x" but not "/home/ux"; when startsWith holds
    // and the paths differ, path is the longer one, so at() stays in range.
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
}

}  // namespace

DriveTable DriveTable::defaults() {
    DriveTable t;
    t.map(u'C', QDir::homePath());
    t.map(u'Z', QStringLiteral("/"));
    // Mapped before the volume loop, which then skips /media/floppy0 so that it does not also take
    // a letter from D: on.
    if (QFileInfo::exists(QStringLiteral("/dev/fd0")))
        t.map(u'A', QStringLiteral("/media/floppy0"));
    char16_t next = u'D';
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        const bool removable = root.startsWith(QLatin1String("/media/")) ||
                               root.startsWith(QLatin1String("/run/media/")) || root.startsWith(QLatin1String("/mnt/"));
        if (!removable || root == QLatin1String("/media/floppy0"))
            continue;
        // Letters run from D: to Y:, since Z: is the root; any further volumes get none.
        if (next > u'Y')
            break;
        t.map(QChar(next++), root);
    }
    return t;
}

void DriveTable::map(QChar letter, const QString& hostFolder) {
    drives_[letter.toUpper().unicode()] = cleanHost(hostFolder);
}

void DriveTable::unmap(QChar letter) {
    drives_.erase(letter.toUpper().unicode());
    // The current folder goes with the drive, so a letter mapped again starts at its root.
    current_.erase(letter.toUpper().unicode());
}

QList<QChar> DriveTable::letters() const {
    QList<QChar> out;
    for (const auto& [l, _] : drives_)
        out.append(QChar(l));
    return out;
}

bool DriveTable::isMapped(QChar letter) const {
    return drives_.count(letter.toUpper().unicode()) != 0;
}

QString DriveTable::hostFolder(QChar letter) const {
    auto it = drives_.find(letter.toUpper().unicode());
    return it == drives_.end() ? QString() : it->second;
}

bool DriveTable::isReadable(QChar letter) const {
    const QString host = hostFolder(letter);
    if (host.isEmpty())
        return false;
    const QByteArray enc = hostBytes(host);
    // Readable here means that the folder can be opened for listing; the handle is closed again at
    // once.
    DIR* d = ::opendir(enc.constData());
    if (!d)
        return false;
    ::closedir(d);
    return true;
}

QChar DriveTable::driveLetterOf(const QString& windowsPath) {
    // Only ASCII letters count, so "é:" names no drive.
    if (windowsPath.size() >= 2 && windowsPath.at(1) == QLatin1Char(':') && windowsPath.at(0).isLetter() &&
        windowsPath.at(0).unicode() < 128)
        return windowsPath.at(0).toUpper();
    return QChar();
}

QString DriveTable::toHost(const QString& windowsPath) const {
    const QChar letter = driveLetterOf(windowsPath);
    if (letter.isNull())
        return QString();
    const QString root = hostFolder(letter);
    if (root.isEmpty())
        return QString();
    QStringList parts;
    const QStringView rest = QStringView(windowsPath).mid(2);
    qsizetype start = 0;
    // Runs to i == size so that the last part is flushed. A ".." with nothing before it is
    // dropped: for C: at "/home/u", "C:\docs\..\..\x.txt" gives "/home/u/x.txt".
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == QLatin1Char('\\') || rest[i] == QLatin1Char('/')) {
            const QStringView part = rest.mid(start, i - start);
            start = i + 1;
            if (part.isEmpty() || part == QLatin1String("."))
                continue;
            if (part == QLatin1String("..")) {
                if (!parts.isEmpty())
                    parts.removeLast();
                continue;
            }
            parts.append(part.toString());
        }
    }
    if (parts.isEmpty())
        return root;
    QString out = root;
    // After cleaning, only the root "/" ends with "/", so no doubled separator appears.
    if (!out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out + parts.join(QLatin1Char('/'));
}

QString DriveTable::toWindows(const QString& hostPath) const {
    const QString path =
        cleanHost(QDir::isAbsolutePath(hostPath) ? hostPath : QDir::current().absoluteFilePath(hostPath));
    char16_t best = 0;
    qsizetype bestLen = -1;
    for (const auto& [l, folder] : drives_) {
        // The longest folder wins: with C: at "/home/u" and Z: at "/", "/home/u/a.txt" gives
        // "C:\a.txt". On equal lengths the lowest letter keeps it, because the test is strict.
        if (hostContains(folder, path) && folder.size() > bestLen) {
            best = l;
            bestLen = folder.size();
        }
    }
    if (bestLen < 0)
        return QString();
    const QString& folder = drives_.at(best);
    // The drive's own folder leaves an empty rest, hence "X:\"; the root "/" has no separator
    // after it to skip.
    QString rest = path.mid(folder == QLatin1String("/") ? 1 : folder.size() + 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString(QChar(best)) + QLatin1String(":\\") + rest;
}

QString DriveTable::currentFolder(QChar letter) const {
    auto it = current_.find(letter.toUpper().unicode());
    if (it != current_.end())
        return it->second;
    return QString(letter.toUpper()) + QLatin1String(":\\");
}

void DriveTable::setCurrentFolder(const QString& windowsPath) {
    const QChar letter = driveLetterOf(windowsPath);
    // Stored as given, under the upper-cased letter; a path without a drive letter is ignored.
    if (!letter.isNull())
        current_[letter.unicode()] = windowsPath;
}

QString DriveTable::processCurrentFolder() const {
    const QString w = toWindows(QDir::currentPath());
    return w.isEmpty() ? QStringLiteral("C:\\") : w;
}

namespace {

// The length of the valid UTF-8 sequence at `i`, or 0.
int utf8SequenceAt(const QByteArray& b, qsizetype i) {
    // Reads past the end as 0, which fails the continuation test, so a sequence cut off at the end
    // of the name is invalid.
    const auto at = [&](qsizetype k) { return k < b.size() ? quint8(b[k]) : quint8(0); };
    const quint8 c = at(i);
    const auto cont = [&](qsizetype k) { return (at(k) & 0xC0) == 0x80; };
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const quint8 c1 = at(i + 1);
        if (!cont(i + 1) || !cont(i + 2) || (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0))
            return 0;  // overlong, or a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const quint8 c1 = at(i + 1);
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

}  // namespace

QString DriveTable::hostName(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    qsizetype run = 0;  // start of the valid run not yet decoded
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = utf8SequenceAt(bytes, i);
        if (n > 0) {
            i += n;
            continue;
        }
        // Valid bytes are gathered as a run and decoded in one call, and each invalid byte flushes
        // the run first: "a\xFFb" gives "a", U+DCFF, "b". Bytes below 0x80 are always valid, so
        // escapes stay within U+DC80..U+DCFF.
        out += QString::fromUtf8(bytes.constData() + run, i - run);
        out += QChar(char16_t(0xDC00 + quint8(bytes[i])));
        run = ++i;
    }
    out += QString::fromUtf8(bytes.constData() + run, bytes.size() - run);
    return out;
}

QByteArray DriveTable::hostBytes(const QString& hostPath) {
    QByteArray out;
    out.reserve(hostPath.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < hostPath.size(); ++i) {
        const char16_t u = hostPath.at(i).unicode();
        // Only a low surrogate that no high surrogate precedes counts as an escape; a proper pair
        // is ordinary text and goes through toUtf8.
        const bool escaped = u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !hostPath.at(i - 1).isHighSurrogate());
        if (!escaped)
            continue;
        out += QStringView(hostPath).mid(run, i - run).toUtf8();
        // Gives back the byte 0x80..0xFF that hostName escaped.
        out += char(u - 0xDC00);
        run = i + 1;
    }
    out += QStringView(hostPath).mid(run).toUtf8();
    return out;
}

}  // namespace quill
