// The installation step: the folder page's "Готово" handler.
#include <QApplication>

#include "Frm2.h"
#include "Installer.h"
#include "Launcher.h"
#include "ShippedFiles.h"

namespace quill {
namespace {

// The busy cursor while the desktop search walks the drive.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString parentFolder(const QString& path) {
    const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
    return cut <= 2 ? path.left(3) : path.left(cut);
}

}  // namespace

bool Installer::makeFolder(const QString& windowsPath) {
    // Creates the folder with every missing parent, as installers do, but
    // never a drive's own folder: a drive that cannot be read stays so.
    const QChar letter = DriveTable::driveLetterOf(windowsPath);
    bool ok = !letter.isNull() && fs().drives().isReadable(letter);
    if (ok) {
        QStringList missing;
        for (QString p = fs().folder(windowsPath).Path; p.size() > 3 && !fs().folderExists(p); p = parentFolder(p))
            missing.prepend(p);
        for (const QString& p : missing) {
            if (!fs().createFolder(p)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok)
        shell().messageBox(QStringLiteral("Не удалось создать папку «%1».").arg(windowsPath), QString(),
                           MsgIcon::Error);
    return ok;
}

bool Installer::installFiles(const QString& targetFolder, const QString& systemFolder) {
    const QString bs = QStringLiteral("\\");
    QString shortcut = DesktopFolder + bs + shipped::shortcutFile();
    if (shortcut.startsWith(bs))  // no desktop found: the root of the current drive
        shortcut.prepend(fs().drives().processCurrentFolder().left(2));
    const QString program = targetFolder + bs + shipped::programFile();

    const std::pair<QString, QString> copies[] = {
        {SourceFolder + shipped::programFile(), program},
        {SourceFolder + shipped::vocER(), targetFolder + bs + shipped::vocER()},
        {SourceFolder + shipped::vocRE(), targetFolder + bs + shipped::vocRE()},
        {SourceFolder + shipped::runtimeFile(), systemFolder + bs + shipped::runtimeFile()},
        {SourceFolder + shipped::shortcutFile(), shortcut},
    };
    for (const auto& [from, to] : copies) {
        if (!fs().copyFile(from, to, true))
            return false;
    }
    // The shipped launcher cannot know the target: point the copy at it.
    QByteArray launcher;
    return fs().readFile(shortcut, &launcher) &&
           fs().replaceFile(shortcut, pointLauncherAt(launcher, fs().toHost(program)));
}

void Installer::RunInstallation() {
    Frm2* page = frm2.get();
    page->hide();
    const QString target = page->FldTxt->text();

    {
        BusyCursor busy;
        QString path = QStringLiteral("C:\\");
        FindFolderNamed(path, QStringLiteral("Рабочий стол"));
        path = QStringLiteral("C:\\");
        FindFolderNamed(path, QStringLiteral("Desktop"));
    }

    // A folder that cannot be made stops the step before anything is copied.
    if (!fs().folderExists(target) && !makeFolder(target)) {
        page->showForm();
        return;
    }
    const QString targetFolder = fs().folder(target).Path;
    const QString systemFolder = fs().folder(fs().systemFolder()).Path;
    if (!fs().folderExists(systemFolder) && !makeFolder(systemFolder)) {
        page->showForm();
        return;
    }

    // Files copied before a failure stay; the page comes back for a retry.
    if (!installFiles(targetFolder, systemFolder)) {
        shell().messageBox(QStringLiteral("Ошибка чтения!"), QString(), MsgIcon::Error);
        page->showForm();
        return;
    }

    // The library is loaded by its full path where it has just been copied.
    int status = 0;
    const QString library = fs().toHost(systemFolder + QStringLiteral("\\") + shipped::runtimeFile());
    if (!shell().callLibraryEntry(library, shipped::registerEntry(), &status)) {
        shell().messageBox(QStringLiteral("Файл ") + shipped::runtimeFile() + QStringLiteral(" не найден!"), QString(),
                           MsgIcon::Error);
        shell().endProgram();
        return;
    }
    if (status != 0) {
        shell().messageBox(QStringLiteral("Операция регистрации не выполнена!"), QString(), MsgIcon::Error);
        page->showForm();
        return;
    }
    shell().messageBox(QStringLiteral("Программа успешно установлена!"));
    shell().endProgram();
}

}  // namespace quill
