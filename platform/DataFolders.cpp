#include "platform/DataFolders.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace quill {
namespace {

bool holdsDictionary(const QString& folder) {
    const QDir dir(folder);
    return QFileInfo::exists(dir.filePath(QStringLiteral("vocE-R"))) ||
           QFileInfo::exists(dir.filePath(QStringLiteral("vocR-E")));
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

void settleDataFolders(FileSystem& fs, bool createUserFolder) {
    DataFolderFacts facts;
    facts.programFolder = QDir::cleanPath(fs.toHost(fs.programFolder()));
    facts.programWritable = ::access(QFile::encodeName(facts.programFolder).constData(), W_OK) == 0;
    facts.dictionariesBeside = holdsDictionary(facts.programFolder);
    facts.dictionariesShared = holdsDictionary(sharedDataFolder(facts.programFolder));
    facts.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    facts.home = QDir::homePath();
    const DataFolderChoice c = chooseDataFolders(facts);
    if (c.dictionaries != facts.programFolder)
        fs.setDictionaryFolder(fs.toWindows(c.dictionaries));
    if (c.user != facts.programFolder) {
        if (createUserFolder)
            QDir().mkpath(c.user);
        fs.setUserFolder(fs.toWindows(c.user));
    }
}

}  // namespace quill
