#pragma once
// Setup, the installer of Quillmere 4.3: the program object that owns the
// windows and wires them together.  No page knows another; each hides itself
// and says what the user asked for, and this object shows the next window.
//
//   StartSetup -> MainFrm (welcome) -> Frm1 (agreement) <-> Frm2 (folder page)
//   Frm2 "Обзор..."  -> FldrFrm (folder chooser) -> installTargetFor -> Frm2
//   Frm2 "Готово"    -> RunInstallation (Installation, the setup core: the
//                       desktop folder, the target folder, the copies, the
//                       runtime library's registration) -> Frm2 shows the
//                       outcome and ends the installer or shows itself again
//
// Every page offers a way to give up, which ends the installer at once.
// Frm2's FldTxt is the only state the pages hand on.  The installer never
// starts the main program and writes no settings.

#include <QObject>
#include <QPointer>
#include <vector>

#include "platform/Platform.h"
#include "platform/ui/WindowRef.h"
#include "setup/Installation.h"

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

    /// The installation into `target` (the folder page's "Готово"), under
    /// the busy cursor: finds the desktop folder, creates the target folder,
    /// copies the shipped files with overwrite and registers the runtime
    /// library.  Shows nothing and ends nothing; the folder page does.
    InstallResult RunInstallation(const QString& target);

private:
    template <class W>
    W* adopt(W* w) {
        owned_.emplace_back(w);
        return w;
    }

    MainFrm* makeMainFrm();
    Frm1* makeFrm1();
    Frm2* makeFrm2();
    FldrFrm* makeFldrFrm();

    Platform& platform_;
    std::vector<QPointer<QObject>> owned_;
};

}  // namespace quill
