#pragma once
// Setup, the installer of Quillmere 4.3.
//
// StartSetup notes the installer's own folder and shows the welcome page
// (MainFrm).  The user goes forward through the agreement page (Frm1) to the
// folder page (Frm2), may pick the target folder in the folder chooser
// (FldrFrm), and presses "Готово": RunInstallation looks for the desktop
// folder (the user-dirs settings first, then a search of drive C), creates
// the target folder, copies the program, the dictionaries, the icon, the
// runtime library and the launcher beside Setup into place (the launcher to
// the desktop and into the applications menu), registers the runtime library
// and reports the outcome.  Every page offers a
// way to give up, which ends the installer at once.
//
// Frm2's FldTxt is the only state the pages hand on.  The installer never
// starts the main program and writes no settings.

#include <QObject>
#include <QPointer>
#include <vector>

#include "Platform.h"
#include "WindowRef.h"

namespace quill {

class MainFrm;
class Frm1;
class Frm2;
class FldrFrm;

class Installer {
public:
    explicit Installer(Platform& platform);
    ~Installer();
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    Platform& platform() { return platform_; }
    FileSystem& fs() { return platform_.fs(); }
    Shell& shell() { return platform_.shell(); }

    /// The installer's own folder followed by "\" (two at a drive root).
    QString SourceFolder;
    /// The desktop folder the last search found; empty until one is found.
    QString DesktopFolder;

    // Program-wide window references: each window once, created on first use.
    WindowRef<MainFrm> mainFrm;
    WindowRef<Frm1> frm1;
    WindowRef<Frm2> frm2;
    WindowRef<FldrFrm> fldrFrm;

    /// Notes the installer's folder and shows the welcome page.
    void StartSetup();

    /// Searches the folders below `path` for one named exactly `name` and
    /// stores the last match in walking order in DesktopFolder.  `path` is
    /// overwritten; pass a fresh "C:\" each time.
    void FindFolderNamed(QString& path, const QString& name);

    /// The folder page's "Готово": hides the page, finds the desktop folder,
    /// creates the target folder, copies the shipped files with overwrite,
    /// registers the runtime library and reports.  Ends the installer on
    /// success and when the runtime library cannot be loaded; otherwise shows
    /// the folder page again so the user can retry or give up.
    void RunInstallation();

    template <class W>
    W* adopt(W* w) {
        owned_.emplace_back(w);
        return w;
    }

    /// The desktop folder that the freedesktop user-dirs settings name
    /// ($XDG_CONFIG_HOME/user-dirs.dirs, else C:\.config\user-dirs.dirs), if it
    /// exists and is not a drive's root; "" otherwise.
    QString userDesktopFolder() const;
    /// The user's applications (menu) folder: $XDG_DATA_HOME/applications,
    /// else C:\.local\share\applications.
    QString applicationsFolder() const;

private:
    bool makeFolder(const QString& windowsPath);
    bool installFiles(const QString& targetFolder, const QString& systemFolder, const QString& menuFolder);

    Platform& platform_;
    std::vector<QPointer<QObject>> owned_;
};

}  // namespace quill
