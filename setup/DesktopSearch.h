#pragma once
// The installer's search for the user's desktop folder: a depth-first walk
// below a folder that looks at each sub-folder's name before descending into
// it.  A match records the path and ends the loop of its own level only, so
// the walk goes on through the rest of the tree and the last match in walking
// order wins.
//
// The walk lists each folder once without a metadata call per entry, skips
// hidden folders (their names begin with "."), skips folders it cannot list,
// never follows symbolic links and never leaves the device of the folder it
// started in, so it always ends.

#include <QString>

#include "platform/FileSystem.h"

namespace quill {

class DesktopSearch {
public:
    /// `found` receives the path of every match; it keeps its value when
    /// nothing matches.
    DesktopSearch(const FileSystem& fs, QString& found) : fs_(fs), found_(found) {}

    /// Searches the folders below `path` for one named exactly `name` (letter
    /// case significant).  `path` is overwritten during the search; pass a
    /// fresh start path each time.
    void FindFolderNamed(QString& path, const QString& name);

private:
    void walk(QString& path, const QString& name);

    const FileSystem& fs_;
    QString& found_;
    quint64 device_ = 0;
};

}  // namespace quill
