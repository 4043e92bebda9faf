// Setup: the installer of Quillmere 4.3.
#include "DesktopShell.h"
#include "Installer.h"
#include "Platform.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Setup"));

    quill::DesktopShell shell(QStringLiteral("Setup"));
    quill::FileSystem fs(quill::DriveTable::defaults());
    fs.setProgramFolder(fs.toWindows(QApplication::applicationDirPath()));
    quill::Platform platform(std::move(fs), shell);

    quill::Installer installer(platform);
    installer.StartSetup();
    if (shell.programEnded())
        return 0;
    return app.exec();
}
