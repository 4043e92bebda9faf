#pragma once
// The installer over a temporary folder as drive C:, with Setup's own folder
// C:\dist holding the shipped files and a test shell that answers messages.

#include <QWindow>

#include "platform/Platform.h"
#include "setup/FldrFrm.h"
#include "setup/Frm1.h"
#include "setup/Frm2.h"
#include "setup/Installer.h"
#include "setup/MainFrm.h"
#include "setup/ShippedFiles.h"
#include "tests/support/TempDrive.h"
#include "tests/support/TestShell.h"

namespace quill::test {

struct SetupRig {
    explicit SetupRig(Shell* otherShell = nullptr) : platform(drive.fs, otherShell ? *otherShell : shell) {}

    TempDrive drive{QStringLiteral("C:\\dist")};
    TestShell shell;
    Platform platform;
    Installer installer{platform};

    FileSystem& fs() { return platform.fs(); }
    QString host(const QString& windowsPath) const { return drive.host(windowsPath); }

    /// Maps a drive letter onto a folder below the temporary folder (made
    /// when `create`), or onto one that does not exist.
    void mapDrive(QChar letter, const QString& folder, bool create = true) {
        const QString h = drive.root() + QLatin1Char('/') + folder;
        if (create)
            QDir().mkpath(h);
        fs().drives().map(letter, h);
    }
    void mkdir(const QString& windowsPath) const { QDir().mkpath(host(windowsPath)); }

    /// Welcome page to folder page.
    Frm2* toFolderPage() {
        installer.StartSetup();
        installer.mainFrm->FwdBtn->click();
        installer.frm1->FwdBtn->click();
        return installer.frm2.get();
    }

    /// The close box: a spontaneous close, as the window system sends it.
    static void closeBox(QWidget* w) { w->windowHandle()->close(); }
};

}  // namespace quill::test
