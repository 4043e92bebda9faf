#pragma once
// The installer's search for the user's desktop folder: a depth-first walk
// below a folder that looks at each sub-folder's name before descending into
// it.  A match records the path and ends the loop of its own level only, so
// the walk goes on through the rest of the tree and the last match in walking
// order wins.
//
// The walk lists each folder once without a metadata call per entry, skips
// hidden folders (their names begin with "."), skips folders it cannot list,
// never follows symbolic links, never leaves the device of the folder it
// started in, enters no folder twice (by device and inode, so a bind mount
// or a name that the drive mapping reads as a path back up the tree cannot
// loop it) and goes at most kMaxDepth levels down, so it always ends.

#include <QString>
#include <set>
#include <utility>

#include "platform/FileSystem.h"

namespace quill {

class DesktopSearch {
public:
    /// How many levels below the start the walk goes at most.
    static constexpr int kMaxDepth = 48;

    /// `found` receives the path of every match; it keeps its value when
    /// nothing matches.
    DesktopSearch(const FileSystem& fs, QString& found) : fs_(fs), found_(found) {}

    /// Searches the folders below `path` for one named exactly `name` (letter
    /// case significant).  `path` is overwritten during the search; pass a
    /// fresh start path each time.
    void FindFolderNamed(QString& path, const QString& name);

private:
    void walk(QString& path, const QString& name, int depth);

    const FileSystem& fs_;
    QString& found_;
    quint64 device_ = 0;
    std::set<std::pair<quint64, quint64>> entered_;  // (device, inode) of every folder walked
};

}  // namespace quill
