#pragma once
// Where the program's data lives when it is installed the way the system
// installs software.
//
// A program folder that holds the dictionaries and can be written keeps
// everything, as a copy made by Setup does.  Otherwise (a package in
// /usr/bin, a shared or administrator install) the dictionaries come from
// beside the program or from its share folder (<bin>/../share/quillmere),
// and the user's own files, options and known, from
// $XDG_DATA_HOME/quillmere (default ~/.local/share/quillmere).  Start-up
// decides this once; everything else asks the file system for the folders.

#include <QString>

#include "platform/FileSystem.h"

namespace quill {

/// What the decision looks at, all host paths and facts.
struct DataFolderFacts {
    QString programFolder;  // the folder of the running program
    bool programWritable = false;
    bool dictionariesBeside = false;  // vocE-R or vocR-E in the program folder
    bool dictionariesShared = false;  // vocE-R or vocR-E in <program>/../share/quillmere
    QString xdgDataHome;              // the variable as set (may be empty)
    QString home;                     // the home folder
};

struct DataFolderChoice {
    QString dictionaries;  // host paths
    QString user;
};

/// The share folder of a program folder: <program>/../share/quillmere, cleaned.
QString sharedDataFolder(const QString& programFolder);

/// The user's data folder: $XDG_DATA_HOME/quillmere when the variable holds
/// an absolute path, else <home>/.local/share/quillmere.
QString userDataFolder(const QString& xdgDataHome, const QString& home);

/// The rule of the header comment, without touching the disk.
DataFolderChoice chooseDataFolders(const DataFolderFacts& facts);

/// The rule of the header comment for the host folder `programFolder`,
/// looking at the disk and the environment.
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
