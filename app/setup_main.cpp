// Setup: the installer of Quillmere 4.3.
#include <QApplication>

#include "platform/Platform.h"
#include "platform/ui/DesktopShell.h"
#include "setup/Installer.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Setup"));

    // The shell keeps the program running until a handler ends it: closing
    // a message box, the last window the toolkit counts, ends nothing.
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
