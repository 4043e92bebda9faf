// Quillmere 4.3: the English-Russian dictionary and frequency analyser.
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <climits>
#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "app/LookupWord.h"
#include "app/PdfModuleBytes.h"
#include "app/SingleInstance.h"
#include "platform/DataFolders.h"
#include "platform/Platform.h"
#include "platform/speech/QtSpeech.h"
#include "platform/ui/DesktopShell.h"
#include "texts/ModuleImage.h"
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

void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The arguments after the program's name (the toolkit has taken its own),
// each byte kept, and the working folder, as host paths.
QStringList hostArguments(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(quill::DriveTable::hostName(QByteArray(argv[i])));
    return args;
}

QString workingFolder() {
    char cwd[PATH_MAX + 1];
    return ::getcwd(cwd, sizeof cwd) ? quill::DriveTable::hostName(QByteArray(cwd)) : QDir::currentPath();
}

// What the user has selected, read once when asked (nothing watches the
// selection): the primary selection, else the clipboard.
QString selectedText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString text = clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
    if (text.trimmed().isEmpty())
        text = clipboard->text(QClipboard::Clipboard);
    return text;
}

// A request of the command line or of a later start, answered by the
// running program.
void answer(quill::Program& program, const quill::DesktopRequest& request) {
    using Kind = quill::DesktopRequest::Kind;
    switch (request.kind) {
        case Kind::LookUp: {
            const QString word =
                quill::lookupWordOf(request.text, [&program](const QString& w) { return program.hasTranslation(w); });
            if (word.isEmpty())
                program.bringToFront();  // nothing selected: the window, as it is
            else
                program.lookUp(word);
            break;
        }
        case Kind::Open:
            program.openText(request.text);
            break;
        case Kind::Raise:
            program.bringToFront();
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Help and version need no display.
    if (const quill::StartRequest early = quill::parseCommandLine(hostArguments(argc, argv), QString());
        early.error.isEmpty() && (early.help || early.version)) {
        print(stdout, early.help ? quill::commandLineHelp() : QStringLiteral("quillmere 4.3\n"));
        return 0;
    }
    QApplication app(argc, argv);
    quill::carryPdfModule(quill::pdfModuleBytes(), quill::pdfModuleSize());
    // The application name is the class of the windows' WM_CLASS, which the
    // menu entry names as StartupWMClass; the desktop file name is the
    // Wayland app id.  Together they tie every window to the menu entry.
    QApplication::setApplicationName(QStringLiteral("Quillmere4.3"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmere.Quillmere"));

    quill::StartRequest start = quill::parseCommandLine(hostArguments(argc, argv), workingFolder());
    if (!start.error.isEmpty()) {
        print(stderr, QStringLiteral("quillmere: %1\nСправка: quillmere --help\n").arg(start.error));
        return 2;
    }
    if (start.fromSelection)
        start.request.text = selectedText();

    // The shell keeps the program running until a handler ends it: closing
    // a message box, the last window the toolkit counts, ends nothing.
    quill::DesktopShell shell(QStringLiteral("Quillmere4.3"));
    quill::FileSystem fs(quill::DriveTable::defaults());
    fs.setProgramFolder(fs.toWindows(QApplication::applicationDirPath()));
    // The dictionaries beside the program or in its share folder; options
    // and known words in the program folder or the user's data folder.
    quill::settleDataFolders(fs, true);

    // One program for the user's files: a later start hands its request to
    // the running one and ends.
    std::unique_ptr<quill::SingleInstance> instance;
    if (const QString runtime = quill::runtimeFolder(); !runtime.isEmpty()) {
        instance = std::make_unique<quill::SingleInstance>(runtime, quill::instanceName(fs.toHost(fs.userFolder())));
        switch (instance->claim()) {
            case quill::SingleInstance::Claim::Running:
                if (instance->handOver(start.request, 15000))
                    return 0;
                print(stderr, QStringLiteral("quillmere: %1\n").arg(instance->error()));
                return 1;
            case quill::SingleInstance::Claim::Failed:
                print(stderr, QStringLiteral("quillmere: %1\n").arg(instance->error()));
                instance.reset();
                break;
            case quill::SingleInstance::Claim::First:
                if (!instance->listen())
                    print(
                        stderr,
                        QStringLiteral("quillmere: %1 Повторный запуск откроет второе окно.\n").arg(instance->error()));
                break;
        }
    }

    quill::Platform platform(std::move(fs), shell);
    quill::QtSpeech speech;
    quill::Program program(platform);
    program.setSpeech(&speech);
    program.StartProgram();
    // The icon once the main window is up: its seven sizes are decoded for
    // the window's icon property, which the window does not wait for.
    QApplication::setWindowIcon(programIcon());
    if (shell.programEnded())
        return 0;
    if (instance) {
        // Answered after the later start has had its reply, so a message
        // box the request opens never keeps that start waiting.
        QObject::connect(
            instance.get(), &quill::SingleInstance::requestReceived, &app,
            [&program](const quill::DesktopRequest& request) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [&program, request] { program.whenStarted([&program, request] { answer(program, request); }); },
                    Qt::QueuedConnection);
            });
    }
    // Looked up or opened once the dictionaries and the known words are in.
    if (start.request.kind != quill::DesktopRequest::Kind::Raise)
        program.whenStarted([&program, request = start.request] { answer(program, request); });
    return app.exec();
}
