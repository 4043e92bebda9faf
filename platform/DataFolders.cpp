#include "platform/DataFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QtGlobal>

namespace quill {
namespace {

bool exists(const QString& hostPath) {
    struct stat st {};
    return ::stat(DriveTable::hostBytes(hostPath).constData(), &st) == 0;
}

bool holdsDictionary(const QString& folder) {
    return exists(folder + QStringLiteral("/vocE-R")) || exists(folder + QStringLiteral("/vocR-E"));
}

}  // namespace

QString sharedDataFolder(const QString& programFolder) {
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/quillmere"));
}

QString userDataFolder(const QString& xdgDataHome, const QString& home) {
    // A relative value is invalid and ignored, as the base directory rules say.
    const QString base = QDir::isAbsolutePath(xdgDataHome) ? xdgDataHome : home + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/quillmere"));
}

DataFolderChoice chooseDataFolders(const DataFolderFacts& f) {
    DataFolderChoice c;
    const bool shared = !f.dictionariesBeside && f.dictionariesShared;
    c.dictionaries = shared ? sharedDataFolder(f.programFolder) : f.programFolder;
    // With the dictionaries in a share folder the program folder is a bin
    // folder of the system or of the user (~/.local/bin): it is no place for
    // the user's files even where it can be written.
    c.user = f.programWritable && !shared ? f.programFolder : userDataFolder(f.xdgDataHome, f.home);
    return c;
}

DataFolderChoice dataFoldersOf(const QString& programFolder) {
    DataFolderFacts facts;
    facts.programFolder = programFolder;
    facts.programWritable = ::access(DriveTable::hostBytes(programFolder).constData(), W_OK) == 0;
    facts.dictionariesBeside = holdsDictionary(programFolder);
    facts.dictionariesShared = holdsDictionary(sharedDataFolder(programFolder));
    facts.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    facts.home = QDir::homePath();
    return chooseDataFolders(facts);
}

bool makeUserDataFolder(const QString& folder) {
    return QDir().mkpath(folder);
}

void settleDataFolders(FileSystem& fs, bool createUserFolder) {
    const QString program = QDir::cleanPath(fs.toHost(fs.programFolder()));
    const DataFolderChoice c = dataFoldersOf(program);
    if (c.dictionaries != program)
        fs.setDictionaryFolder(fs.toWindows(c.dictionaries));
    if (c.user != program) {
        if (createUserFolder)
            makeUserDataFolder(c.user);
        fs.setUserFolder(fs.toWindows(c.user));
    }
}

}  // namespace quill
