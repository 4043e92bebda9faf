#include "setup/DesktopSearch.h"

#include <vector>

namespace quill {

void DesktopSearch::FindFolderNamed(QString& path, const QString& name) {
    quint64 inode = 0;
    if (!fs_.folderDevice(path, &device_, &inode))
        return;  // the start cannot be read: nothing below it to search
    entered_.clear();
    entered_.emplace(device_, inode);
    // Normalised once; the paths below are built from it by joining names.
    path = fs_.folder(path).Path;
    walk(path, name, 1);
}

void DesktopSearch::walk(QString& path, const QString& name, int depth) {
    const Result<std::vector<FolderEntry>> entries = fs_.listFolder(path);
    if (!entries)
        return;  // a folder that cannot be listed is skipped
    const QString base = path;
    for (const FolderEntry& e : *entries) {
        // Hidden folders (caches, settings, trash) hold no user's desktop.
        // A name holding "\" cannot be named by a path joined with "\" (the
        // drive mapping would read it as several folders, "..\.." climbing),
        // so the folder is not there to be found or walked.
        if (!e.isFolder || e.isLink || e.name.startsWith(QLatin1Char('.')) || e.name.contains(QLatin1Char('\\')))
            continue;
        path = FileSystem::join(base, e.name);
        if (e.name == name) {
            found_ = path;
            break;
        }
        if (depth >= kMaxDepth)
            continue;
        // A folder on another device is a mounted volume, not part of this
        // drive; a folder already walked is not walked again.
        quint64 device = 0;
        quint64 inode = 0;
        if (fs_.folderDevice(path, &device, &inode) && device == device_ && entered_.emplace(device, inode).second)
            walk(path, name, depth + 1);
    }
}

}  // namespace quill
