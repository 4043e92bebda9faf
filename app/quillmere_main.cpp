// Quillmere 4.3: the English-Russian dictionary and frequency analyser.
#include <QApplication>
#include <QFile>
#include <QIcon>

#include "platform/DataFolders.h"
#include "platform/Platform.h"
#include "platform/ui/DesktopShell.h"
#include "windows/Program.h"

namespace {

// The program's icon, built into the program in the sizes the desktop asks
// for (made from packaging/quillmere.svg), else the icon theme's.
QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/%1x%1/quillmere.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon.isNull() ? QIcon::fromTheme(QStringLiteral("quillmere")) : icon;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application name is the class of the windows' WM_CLASS, which the
    // menu entry names as StartupWMClass; the desktop file name is the
    // Wayland app id.  Together they tie every window to the menu entry.
    QApplication::setApplicationName(QStringLiteral("Quillmere4.3"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmere.Quillmere"));

    // The shell keeps the program running until a handler ends it: closing
    // a message box, the last window the toolkit counts, ends nothing.
    quill::DesktopShell shell(QStringLiteral("Quillmere4.3"));
    quill::FileSystem fs(quill::DriveTable::defaults());
    fs.setProgramFolder(fs.toWindows(QApplication::applicationDirPath()));
    // The dictionaries beside the program or in its share folder; options
    // and known words in the program folder or the user's data folder.
    quill::settleDataFolders(fs, true);
    quill::Platform platform(std::move(fs), shell);

    quill::Program program(platform);
    program.StartProgram();
    // The icon once the main window is up: its seven sizes are decoded for
    // the window's icon property, which the window does not wait for.
    QApplication::setWindowIcon(programIcon());
    if (shell.programEnded())
        return 0;
    return app.exec();
}
