#pragma once
// Where the program's data lives when it is installed the way the system
// installs software: the rule of DataFolderRule.h (without Qt, shared with
// the companion's quick path) on Qt's text and the program's file system.
// Start-up decides this once; everything else asks the file system for the
// folders.

#include <QString>

#include "platform/DataFolderRule.h"
#include "platform/FileSystem.h"

namespace quill {

/// Where the dictionaries and the user's files are (host paths).
struct DataFolderChoice {
    QString dictionaries;
    QString user;
};

/// The rule (DataFolderRule.h) for the host folder `programFolder`, looking
/// at the disk and the environment.
DataFolderChoice dataFoldersOf(const QString& programFolder);

/// Creates the user's data folder `folder` (a host path) with its parents
/// when missing; false when it cannot be made.
bool makeUserDataFolder(const QString& folder);

/// Looks at the program folder of `fs` and the environment, and sets the
/// dictionary and user folders of `fs` (Windows-style, through its drive
/// table).  With `createUserFolder` a user folder outside the program folder
/// is created when missing, so the options file can be made there.
void settleDataFolders(FileSystem& fs, bool createUserFolder);

}  // namespace quill
