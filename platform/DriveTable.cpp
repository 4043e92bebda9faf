#include "DriveTable.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <dirent.h>
#include <unistd.h>

namespace quill {
namespace {

QString cleanHost(const QString& p) {
    QString c = QDir::cleanPath(p);
    if (c.isEmpty())
        c = QStringLiteral("/");
    return c;
}

// True when `path` is `folder` itself or lies inside it (whole components).
bool hostContains(const QString& folder, const QString& path) {
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
}

}  // namespace

DriveTable DriveTable::defaults() {
    DriveTable t;
    t.map(u'C', QDir::homePath());
    t.map(u'Z', QStringLiteral("/"));
    if (QFileInfo::exists(QStringLiteral("/dev/fd0")))
        t.map(u'A', QStringLiteral("/media/floppy0"));
    char16_t next = u'D';
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        const bool removable = root.startsWith(QLatin1String("/media/")) ||
                               root.startsWith(QLatin1String("/run/media/")) ||
                               root.startsWith(QLatin1String("/mnt/"));
        if (!removable || root == QLatin1String("/media/floppy0"))
            continue;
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
    const QByteArray enc = QFile::encodeName(host);
    DIR* d = ::opendir(enc.constData());
    if (!d)
        return false;
    ::closedir(d);
    return true;
}

QChar DriveTable::driveLetterOf(const QString& windowsPath) {
    if (windowsPath.size() >= 2 && windowsPath.at(1) == QLatin1Char(':') &&
        windowsPath.at(0).isLetter() && windowsPath.at(0).unicode() < 128)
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
    if (!out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out + parts.join(QLatin1Char('/'));
}

QString DriveTable::toWindows(const QString& hostPath) const {
    const QString path = cleanHost(QDir::isAbsolutePath(hostPath) ? hostPath : QDir::current().absoluteFilePath(hostPath));
    char16_t best = 0;
    qsizetype bestLen = -1;
    for (const auto& [l, folder] : drives_) {
        if (hostContains(folder, path) && folder.size() > bestLen) {
            best = l;
            bestLen = folder.size();
        }
    }
    if (bestLen < 0)
        return QString();
    const QString& folder = drives_.at(best);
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
    if (!letter.isNull())
        current_[letter.unicode()] = windowsPath;
}

QString DriveTable::processCurrentFolder() const {
    const QString w = toWindows(QDir::currentPath());
    return w.isEmpty() ? QStringLiteral("C:\\") : w;
}

}  // namespace quill
