#pragma once
// The installation step behind the folder page's "Готово", without a window:
// it takes the file system and the shell and says how it went.
//
//   target text -> desktop folder (the user-dirs settings, else a search of
//   drive C) -> target, system and menu folders made where missing ->
//   shipped files copied with overwrite (program, dictionaries, runtime
//   library, launchers, icon) -> launchers pointed at the installed program
//   -> runtime library registered -> InstallResult (outcome and message)
//
// The folder page shows the message and, by the outcome, ends the installer
// or shows itself again.

#include <QString>

#include "platform/FileSystem.h"
#include "platform/Shell.h"

namespace quill {

/// How an installation ended.
enum class InstallOutcome {
    Installed,         // every file in place and the runtime library registered
    CannotMakeFolder,  // the target, system or menu folder could not be made; nothing copied
    ReadError,         // a copy failed; the files copied before it stay
    NoLibrary,         // the runtime library or its entry point could not be loaded
    Refused,           // the registration returned a status other than 0
};

struct InstallResult {
    InstallOutcome outcome = InstallOutcome::Installed;
    /// What the user is told, in Russian.
    QString message;
};

/// The target folder for a folder chosen in the folder chooser: a drive's
/// root gets "Quillmere\" appended, a path holding "Quillmere" (letter case
/// significant) stays as it is, any other gets "\Quillmere\".
QString installTargetFor(const QString& chosenFolder);

/// The folder of an earlier installation (the folder of the program that the
/// menu entry Setup placed starts, while that program is there), as the
/// folder page offers it; "" when there is none.
QString installedFolder(const FileSystem& fs);

class Installation {
public:
    /// `sourceFolder` is Setup's own folder followed by "\" (the shipped
    /// files lie there); `desktopFolder` receives the desktop folder found,
    /// and is cleared when none is usable.
    Installation(FileSystem& fs, Shell& shell, const QString& sourceFolder, QString& desktopFolder)
        : fs_(fs), shell_(shell), sourceFolder_(sourceFolder), desktopFolder_(desktopFolder) {}

    /// Installs into the folder `target` names (made with its missing
    /// parents).  Nothing ends here and no message is shown.
    InstallResult run(const QString& target);

    /// The desktop folder that the freedesktop user-dirs settings name
    /// ($XDG_CONFIG_HOME/user-dirs.dirs, else C:\.config\user-dirs.dirs), if it
    /// exists and is not a drive's root; "" otherwise.
    QString userDesktopFolder() const;
    /// The user's applications (menu) folder: $XDG_DATA_HOME/applications,
    /// else C:\.local\share\applications.
    QString applicationsFolder() const;

private:
    void findDesktop();
    /// Makes the folder with its missing parents; a failure says why where
    /// the system said so (a drive that cannot be read gives no reason).
    Outcome makeFolder(const QString& windowsPath);
    Outcome installFiles(const QString& targetFolder, const QString& systemFolder, const QString& menuFolder);
    void removeOldMenuEntry(const QString& menuFolder, const QString& program);

    FileSystem& fs_;
    Shell& shell_;
    const QString sourceFolder_;
    QString& desktopFolder_;
};

}  // namespace quill
