#pragma once
// A benchmark's program folder: the folder it runs from (build/bin, where the
// build puts the dictionaries it made), mapped as drive C: the way the
// program maps its own folder.

#include <QCoreApplication>
#include <QString>

#include "platform/FileSystem.h"

namespace quill::bench {

/// Maps the benchmark's folder as C:\ and makes it the program folder of
/// `fs`; returns the folder's host path.
inline QString mapProgramFolder(FileSystem& fs) {
    const QString folder = QCoreApplication::applicationDirPath();
    fs.drives().map(u'C', folder);
    fs.setProgramFolder(QStringLiteral("C:\\"));
    return folder;
}

}  // namespace quill::bench
