#pragma once
// The rule that says where the program's data lives, on host paths as byte
// strings and without Qt: the program's module (DataFolders.h) and the
// companion's quick translate path (tools/cli/QuickTranslate.h) both ask it.
//
// A program folder that holds the dictionaries and can be written keeps
// everything, as a copy made by Setup does.  Otherwise (a package in
// /usr/bin, a shared or administrator install) the dictionaries come from
// beside the program or from its share folder (<bin>/../share/quillmere),
// and the user's own files, options and known, from
// $XDG_DATA_HOME/quillmere (default ~/.local/share/quillmere).

#include <string>
#include <string_view>

#include "platform/SystemCalls.h"

namespace quill {

/// What the rule looks at: host paths and facts.
struct DataFolderInputs {
    std::string programFolder;  // the folder of the running program, cleaned
    bool programWritable = false;
    bool dictionariesBeside = false;  // vocE-R or vocR-E in the program folder
    bool dictionariesShared = false;  // vocE-R or vocR-E in <program>/../share/quillmere
    std::string xdgDataHome;          // the variable as set (may be empty)
    std::string home;                 // the home folder
};

/// Where the rule puts the dictionaries and the user's files (host paths).
struct DataFolderPaths {
    std::string dictionaries;
    std::string user;
};

/// A path cleaned lexically, as Qt's QDir::cleanPath cleans it: repeated and
/// trailing "/" and "." parts dropped, ".." taking off the part before it
/// (with no part before it, it stays).
std::string cleanFolderPath(std::string_view path);

/// The share folder of a program folder: <program>/../share/quillmere, cleaned.
std::string shareFolderOf(std::string_view programFolder);

/// The user's data folder: $XDG_DATA_HOME/quillmere when the variable holds
/// an absolute path (one that begins with "/"; anything else is invalid and
/// ignored), else <home>/.local/share/quillmere.
std::string userFolderOf(std::string_view xdgDataHome, std::string_view home);

/// The rule of the header comment, without touching the disk.
DataFolderPaths dataFolderRule(const DataFolderInputs& inputs);

/// The inputs for the host folder `programFolder` (cleaned), looking at the
/// disk through `calls`; `xdgDataHome` and `home` as the environment gives them.
DataFolderInputs dataFolderInputs(SystemCalls& calls, const std::string& programFolder, std::string xdgDataHome,
                                  std::string home);

}  // namespace quill
