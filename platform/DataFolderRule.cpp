/*
 * Computes the dictionary and user folders from host facts: dataFolderInputs probes the disk
 * through SystemCalls, and dataFolderRule decides from those inputs alone without touching the
 * disk. cleanFolderPath tidies the derived share and user paths lexically, so that equal folders
 * also compare equal as strings.
 */
#include "platform/DataFolderRule.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace quill {
namespace {

bool exists(SystemCalls& calls, const std::string& path) {
    struct stat st {};
    return calls.stat(path.c_str(), &st) == 0;
}

std::string joined(std::string_view folder, std::string_view name) {
    // The root gives "/vocE-R" rather than "//vocE-R".
    std::string out(folder == "/" ? std::string_view() : folder);
    out += '/';
    out += name;
    return out;
}

bool holdsDictionary(SystemCalls& calls, const std::string& folder) {
    return exists(calls, joined(folder, "vocE-R")) || exists(calls, joined(folder, "vocR-E"));
}

}  // namespace

std::string cleanFolderPath(std::string_view path) {
    if (path.empty())
        return std::string();
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    // Runs one step past the end so the part after the last "/" is taken too; empty parts from
    // repeated or trailing "/" are skipped.
    while (i <= path.size()) {
        const std::size_t j = std::min(path.find('/', i), path.size());
        const std::string_view part = path.substr(i, j - i);
        if (part == "..") {
            // Nothing before it to take off: kept (the system reads "/.."
            // as the root itself).
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string_view part : parts) {
        if (!out.empty() || absolute)
            out += '/';
        out += part;
    }
    // Every part cancelled out, as in "a/..": the root for an absolute path, "." otherwise.
    if (out.empty())
        return absolute ? std::string("/") : std::string(".");
    return out;
}

std::string shareFolderOf(std::string_view programFolder) {
    // For "/usr/bin" this gives "/usr/share/quillmere"; for "/" the ".." has nothing to take off
    // and stays, giving "/../share/quillmere".
    return cleanFolderPath(std::string(programFolder) + "/../share/quillmere");
}

std::string userFolderOf(std::string_view xdgDataHome, std::string_view home) {
    // A relative XDG_DATA_HOME is ignored: "data" with home "/home/u" gives
    // "/home/u/.local/share/quillmere".
    const std::string base = !xdgDataHome.empty() && xdgDataHome.front() == '/' ? std::string(xdgDataHome)
                                                                                : std::string(home) + "/.local/share";
    return cleanFolderPath(base + "/quillmere");
}

DataFolderPaths dataFolderRule(const DataFolderInputs& f) {
    DataFolderPaths c;
    // The share folder counts only when the program folder itself holds no dictionary; with
    // dictionaries in neither place, the program folder is still named for them.
    const bool shared = !f.dictionariesBeside && f.dictionariesShared;
    c.dictionaries = shared ? shareFolderOf(f.programFolder) : f.programFolder;
    // With the dictionaries in a share folder the program folder is a bin
    // folder of the system or of the user (~/.local/bin): it is no place for
    // the user's files even where it can be written.
    c.user = f.programWritable && !shared ? f.programFolder : userFolderOf(f.xdgDataHome, f.home);
    return c;
}

DataFolderInputs dataFolderInputs(SystemCalls& calls, const std::string& programFolder, std::string xdgDataHome,
                                  std::string home) {
    DataFolderInputs in;
    in.programFolder = programFolder;
    in.programWritable = calls.access(programFolder.c_str(), W_OK) == 0;
    in.dictionariesBeside = holdsDictionary(calls, programFolder);
    in.dictionariesShared = holdsDictionary(calls, shareFolderOf(programFolder));
    in.xdgDataHome = std::move(xdgDataHome);
    in.home = std::move(home);
    return in;
}

}  // namespace quill
