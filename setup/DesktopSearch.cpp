#include "setup/DesktopSearch.h"

#include <vector>

namespace quill {

void DesktopSearch::FindFolderNamed(QString& path, const QString& name) {
    if (!fs_.folderDevice(path, &device_))
        return;  // the start cannot be read: nothing below it to search
    // Normalised once; the paths below are built from it by joining names.
    path = fs_.folder(path).Path;
    walk(path, name);
}

void DesktopSearch::walk(QString& path, const QString& name) {
    const Result<std::vector<FolderEntry>> entries = fs_.listFolder(path);
    if (!entries)
        return;  // a folder that cannot be listed is skipped
    const QString base = path;
    for (const FolderEntry& e : *entries) {
        // Hidden folders (caches, settings, trash) hold no user's desktop.
        if (!e.isFolder || e.isLink || e.name.startsWith(QLatin1Char('.')))
            continue;
        path = FileSystem::join(base, e.name);
        if (e.name == name) {
            found_ = path;
            break;
        }
        // A folder on another device is a mounted volume, not part of this drive.
        quint64 device = 0;
        if (fs_.folderDevice(path, &device) && device == device_)
            walk(path, name);
    }
}

}  // namespace quill
