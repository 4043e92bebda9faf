/*
 * Applies the folder rule to a FileSystem at start-up. Paths go to the rule as host bytes and come
 * back through DriveTable::hostName, so names that are not valid UTF-8 survive the trip, and a
 * folder equal to the program folder is left as the file system already has it.
 */
#include "platform/DataFolders.h"

#include <QDir>
#include <QtGlobal>

namespace quill {

DataFolderChoice dataFoldersOf(const QString& programFolder) {
    const DataFolderPaths paths = dataFolderRule(dataFolderInputs(
        *DiskCalls::shared(), DriveTable::hostBytes(programFolder).toStdString(),
        qgetenv("XDG_DATA_HOME").toStdString(), DriveTable::hostBytes(QDir::homePath()).toStdString()));
    auto text = [](const std::string& path) {
        return DriveTable::hostName(QByteArray(path.data(), qsizetype(path.size())));
    };
    return {text(paths.dictionaries), text(paths.user)};
}

bool makeUserDataFolder(const QString& folder) {
    return QDir().mkpath(folder);
}

void settleDataFolders(FileSystem& fs, bool createUserFolder) {
    // Cleaned so that it compares equal with the program folder the rule hands back.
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
