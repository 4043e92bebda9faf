// Quillmere 4.3: the English-Russian dictionary and frequency analyser.
#include <QApplication>

#include "platform/DataFolders.h"
#include "platform/Platform.h"
#include "platform/ui/DesktopShell.h"
#include "windows/Program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere4.3"));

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
    if (shell.programEnded())
        return 0;
    return app.exec();
}
