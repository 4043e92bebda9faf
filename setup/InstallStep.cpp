// The installation step: the folder page's "Готово" handler.
#include <QApplication>
#include <QDir>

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

// A freedesktop base folder from its environment variable (an absolute host
// path on a mapped drive), else the default below the home folder, C:.
QString baseFolder(const FileSystem& fs, const char* variable, const QString& fallback) {
    const QString host = qEnvironmentVariable(variable);
    if (!host.isEmpty() && QDir::isAbsolutePath(host)) {
        const QString windows = fs.toWindows(QDir::cleanPath(host));
        if (!windows.isEmpty())
            return windows;
    }
    return fallback;
}

// The value of one key of a user-dirs.dirs file: "$HOME/rest" or an
// absolute path, in double quotes, with backslash escapes.
QString userDirValue(const QString& text, const QString& key) {
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.startsWith(key + QLatin1Char('=')))
            continue;
        QString v = line.mid(key.size() + 1).trimmed();
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        QString out;
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (v.at(i) == QLatin1Char('\\') && i + 1 < v.size())
                ++i;
            out += v.at(i);
        }
        return out;
    }
    return QString();
}

}  // namespace

QString Installer::userDesktopFolder() const {
    // The desktop of the freedesktop user-dirs settings, when it names a
    // folder that exists.  "$HOME" is drive C:, the home folder; a desktop
    // equal to the home folder means "no desktop" there.
    const QString config = baseFolder(platform_.fs(), "XDG_CONFIG_HOME", QStringLiteral("C:\\.config"));
    QByteArray bytes;
    if (!platform_.fs().readFile(FileSystem::join(config, QStringLiteral("user-dirs.dirs")), &bytes))
        return QString();
    const QString value = userDirValue(QString::fromUtf8(bytes), QStringLiteral("XDG_DESKTOP_DIR"));
    QString windows;
    if (value.startsWith(QLatin1String("$HOME/")))
        windows = QStringLiteral("C:\\") + value.mid(6);
    else if (value.startsWith(QLatin1Char('/')))
        windows = platform_.fs().toWindows(QDir::cleanPath(value));
    if (windows.isEmpty())
        return QString();
    const QString folder = platform_.fs().folder(windows.replace(QLatin1Char('/'), QLatin1Char('\\'))).Path;
    return folder.size() > 3 && platform_.fs().folderExists(folder) ? folder : QString();
}

QString Installer::applicationsFolder() const {
    return FileSystem::join(baseFolder(platform_.fs(), "XDG_DATA_HOME", QStringLiteral("C:\\.local\\share")),
                            QStringLiteral("applications"));
}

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

bool Installer::installFiles(const QString& targetFolder, const QString& systemFolder,
                             const QString& menuFolder) {
    const QString bs = QStringLiteral("\\");
    const QString program = targetFolder + bs + shipped::programFile();
    const QString icon = targetFolder + bs + shipped::iconFile();

    // The launcher goes to the desktop when there is one (never to a drive's
    // root), and always into the applications menu.
    QStringList launchers;
    if (!DesktopFolder.isEmpty())
        launchers.append(DesktopFolder + bs + shipped::shortcutFile());
    launchers.append(menuFolder + bs + shipped::menuEntryFile());

    std::vector<std::pair<QString, QString>> copies = {
        {SourceFolder + shipped::programFile(), program},
        {SourceFolder + shipped::vocER(), targetFolder + bs + shipped::vocER()},
        {SourceFolder + shipped::vocRE(), targetFolder + bs + shipped::vocRE()},
        {SourceFolder + shipped::runtimeFile(), systemFolder + bs + shipped::runtimeFile()},
    };
    if (!DesktopFolder.isEmpty())
        copies.emplace_back(SourceFolder + shipped::shortcutFile(), launchers.front());
    copies.emplace_back(SourceFolder + shipped::iconFile(), icon);
    copies.emplace_back(SourceFolder + shipped::shortcutFile(), launchers.back());
    for (const auto& [from, to] : copies) {
        if (!fs().copyFile(from, to, true))
            return false;
    }
    // The shipped launcher cannot know the target: point the copies at it
    // and at the icon beside it.
    for (const QString& placed : launchers) {
        QByteArray launcher;
        if (!fs().readFile(placed, &launcher) ||
            !fs().replaceFile(placed, pointLauncherAt(launcher, fs().toHost(program), fs().toHost(icon))))
            return false;
    }
    return true;
}

void Installer::RunInstallation() {
    Frm2* page = frm2.get();
    page->hide();
    const QString target = page->FldTxt->text();

    // The desktop of the user's settings; without one, the search of drive C
    // (hidden folders skipped).  A drive's root is never taken for it.
    if (const QString desktop = userDesktopFolder(); !desktop.isEmpty()) {
        DesktopFolder = desktop;
    } else {
        BusyCursor busy;
        QString path = QStringLiteral("C:\\");
        FindFolderNamed(path, QStringLiteral("Рабочий стол"));
        path = QStringLiteral("C:\\");
        FindFolderNamed(path, QStringLiteral("Desktop"));
    }
    if (DesktopFolder.size() <= 3)
        DesktopFolder.clear();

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
    const QString menuFolder = fs().folder(applicationsFolder()).Path;
    if (!fs().folderExists(menuFolder) && !makeFolder(menuFolder)) {
        page->showForm();
        return;
    }

    // Files copied before a failure stay; the page comes back for a retry.
    if (!installFiles(targetFolder, systemFolder, menuFolder)) {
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
    QString done = QStringLiteral("Программа успешно установлена!");
    if (DesktopFolder.isEmpty())
        done += QStringLiteral("\n\nРабочий стол не найден: ярлык программы помещён только в меню программ "
                               "(папка «%1»).")
                    .arg(menuFolder);
    shell().messageBox(done);
    shell().endProgram();
}

}  // namespace quill
