#pragma once
// The quick path of "quillmere-cli translate": the common request answered
// on the dictionary engine (dictionary/VocCore.h) without Qt.  Loading Qt
// Core and the libraries it brings costs more than a whole lookup by other
// dictionary programs, so the companion's executable links no Qt: it
// answers here and hands every other command, and every case it is not sure
// to answer exactly as the full companion does (a missing or unreadable
// file, bad usage, a word with a character code page 1251 cannot hold, ...),
// to the full companion unchanged.  The answer is the engine's own, and so
// are the rules it follows: where the data lives (platform/DataFolderRule.h),
// the options' load mode (settings/LoadMode.h), the files it loads
// (dictionary/LoadModeFiles.h) and the load filter (dictionary/VocCore.h),
// each shared with the full companion.  Only its input (arguments, files)
// and its output (the JSON text) are this path's, and the tests hold them
// equal to the full companion's.

#include <string>
#include <vector>

#include "platform/SystemCalls.h"
#include "platform/Text16.h"

namespace quill::cli {

/// Answers `quillmere-cli translate ...` (argv as main gets it, argv[1] is
/// "translate"), reading the folders, the options and the dictionaries
/// through `calls`.  True when it wrote the answer to standard output; then
/// `*exitCode` is the program's exit code.  False when nothing was written
/// and the full companion must answer.
bool quickTranslate(int argc, char** argv, SystemCalls& calls, int* exitCode);

/// The folder of the running executable (no trailing slash), "" when unknown.
std::string executableFolder();

/// UTF-8 to text; false for anything but well-formed UTF-8 of characters
/// that code page 1251 holds.
bool decodeWord(const char* s, Text16* out);

/// A JSON string as the full companion's JSON writer writes it.
void appendJsonString(std::string* out, Text16View s);

/// The program, dictionary and user folders of a program folder, by the
/// rule of platform/DataFolderRule.h (host paths, cleaned).
struct QuickFolders {
    std::string program;
    std::string dictionaries;
    std::string user;
};

/// The folders for `folder` (as given on the command line, relative to the
/// working folder), looked at through `calls`, with the environment's
/// XDG_DATA_HOME and HOME; false for a folder this path leaves to the full
/// companion (not a readable folder, a path whose cleaning could read
/// otherwise than the system, or a user's folder found from an empty HOME).
bool findFolders(SystemCalls& calls, const std::string& folder, QuickFolders* out);

}  // namespace quill::cli
