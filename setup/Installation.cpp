#include "setup/Installation.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>
#include <vector>

#include "setup/DesktopSearch.h"
#include "setup/Launcher.h"
#include "setup/ShippedFiles.h"

namespace quill {
namespace {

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

InstallResult cannotMake(const QString& folder, const QString& reason) {
    QString message = QStringLiteral("Не удалось создать папку «%1».").arg(folder);
    if (!reason.isEmpty())
        message += QLatin1Char('\n') + reason;
    return {InstallOutcome::CannotMakeFolder, message};
}

QString applicationsFolderOf(const FileSystem& fs) {
    return FileSystem::join(baseFolder(fs, "XDG_DATA_HOME", QStringLiteral("C:\\.local\\share")),
                            QStringLiteral("applications"));
}

}  // namespace

QString installTargetFor(const QString& chosenFolder) {
    if (chosenFolder.size() == 3)
        return chosenFolder + QStringLiteral("Quillmere\\");
    if (chosenFolder.contains(QLatin1String("Quillmere"), Qt::CaseSensitive))
        return chosenFolder;
    return chosenFolder + QStringLiteral("\\Quillmere\\");
}

QString Installation::userDesktopFolder() const {
    // The desktop of the freedesktop user-dirs settings, when it names a
    // folder that exists.  "$HOME" is drive C:, the home folder; a desktop
    // equal to the home folder means "no desktop" there.
    const QString config = baseFolder(fs_, "XDG_CONFIG_HOME", QStringLiteral("C:\\.config"));
    const Result<QByteArray> bytes = fs_.readFile(FileSystem::join(config, QStringLiteral("user-dirs.dirs")));
    if (!bytes)
        return QString();
    const QString value = userDirValue(QString::fromUtf8(*bytes), QStringLiteral("XDG_DESKTOP_DIR"));
    QString windows;
    if (value.startsWith(QLatin1String("$HOME/")))
        windows = QStringLiteral("C:\\") + value.mid(6);
    else if (value.startsWith(QLatin1Char('/')))
        windows = fs_.toWindows(QDir::cleanPath(value));
    if (windows.isEmpty())
        return QString();
    const QString folder = fs_.folder(windows.replace(QLatin1Char('/'), QLatin1Char('\\'))).Path;
    return folder.size() > 3 && fs_.folderExists(folder) ? folder : QString();
}

QString Installation::applicationsFolder() const {
    return applicationsFolderOf(fs_);
}

void Installation::findDesktop() {
    // The desktop of the user's settings; without one, the search of drive C
    // (hidden folders skipped), where a "Desktop" wins over a "Рабочий стол".
    // A drive's root is never taken for it.
    if (const QString desktop = userDesktopFolder(); !desktop.isEmpty()) {
        desktopFolder_ = desktop;
    } else {
        QString path = QStringLiteral("C:\\");
        DesktopSearch(fs_, desktopFolder_).FindFolderNamed(path, QStringLiteral("Рабочий стол"));
        path = QStringLiteral("C:\\");
        DesktopSearch(fs_, desktopFolder_).FindFolderNamed(path, QStringLiteral("Desktop"));
    }
    if (desktopFolder_.size() <= 3)
        desktopFolder_.clear();
}

Outcome Installation::makeFolder(const QString& windowsPath) {
    // Creates the folder with every missing parent, as installers do, but
    // never a drive's own folder: a drive that cannot be read stays so.
    const QChar letter = DriveTable::driveLetterOf(windowsPath);
    if (letter.isNull() || !fs_.drives().isReadable(letter))
        return Outcome::failure(QString());
    QStringList missing;
    for (QString p = fs_.folder(windowsPath).Path; p.size() > 3 && !fs_.folderExists(p); p = parentFolder(p))
        missing.prepend(p);
    for (const QString& p : missing) {
        if (Outcome made = fs_.createFolder(p); !made)
            return made;
    }
    return {};
}

Outcome Installation::installFiles(const QString& targetFolder, const QString& systemFolder,
                                   const QString& menuFolder) {
    const QString bs = QStringLiteral("\\");
    const QString program = targetFolder + bs + shipped::programFile();
    const QString icon = targetFolder + bs + shipped::iconFile();

    // The launcher goes to the desktop when there is one (never to a drive's
    // root), and always into the applications menu.
    QStringList launchers;
    if (!desktopFolder_.isEmpty())
        launchers.append(desktopFolder_ + bs + shipped::shortcutFile());
    launchers.append(menuFolder + bs + shipped::menuEntryFile());

    std::vector<std::pair<QString, QString>> copies = {
        {sourceFolder_ + shipped::programFile(), program},
        {sourceFolder_ + shipped::vocER(), targetFolder + bs + shipped::vocER()},
        {sourceFolder_ + shipped::vocRE(), targetFolder + bs + shipped::vocRE()},
        {sourceFolder_ + shipped::runtimeFile(), systemFolder + bs + shipped::runtimeFile()},
    };
    if (!desktopFolder_.isEmpty())
        copies.emplace_back(sourceFolder_ + shipped::shortcutFile(), launchers.front());
    copies.emplace_back(sourceFolder_ + shipped::iconFile(), icon);
    copies.emplace_back(sourceFolder_ + shipped::shortcutFile(), launchers.back());
    // Each copy replaces what is there, a planted link too, never writing
    // through it.
    for (const auto& [from, to] : copies) {
        if (Outcome copied = fs_.copyFile(from, to, true); !copied)
            return copied;
    }
    // The shipped launcher cannot know the target: point the copies at it
    // and at the icon beside it.
    for (const QString& placed : launchers) {
        const Result<QByteArray> launcher = fs_.readFile(placed);
        if (!launcher)
            return launcher.outcome();
        if (Outcome written =
                fs_.installFile(placed, pointLauncherAt(*launcher, fs_.toHost(program), fs_.toHost(icon)));
            !written)
            return written;
    }
    removeOldMenuEntry(menuFolder, program);
    return Outcome();
}

void Installation::removeOldMenuEntry(const QString& menuFolder, const QString& program) {
    // Earlier versions named the menu entry "quillmere.desktop"; one that
    // starts the program just installed would stand beside the new one as a
    // second entry.  Any other file of that name is the user's and stays.
    const QString old = FileSystem::join(menuFolder, shipped::oldMenuEntryFile());
    const Result<QByteArray> bytes = fs_.readFile(old);
    if (bytes && launcherProgram(*bytes) == fs_.toHost(program))
        (void)fs_.deleteFile(old, false);
}

InstallResult Installation::run(const QString& target) {
    findDesktop();

    // A folder that cannot be made stops the step before anything is copied.
    auto ensure = [this](const QString& folder) { return fs_.folderExists(folder) ? Outcome() : makeFolder(folder); };
    if (const Outcome made = ensure(target); !made)
        return cannotMake(target, made.message());
    const QString targetFolder = fs_.folder(target).Path;
    const QString systemFolder = fs_.folder(fs_.systemFolder()).Path;
    if (const Outcome made = ensure(systemFolder); !made)
        return cannotMake(systemFolder, made.message());
    const QString menuFolder = fs_.folder(applicationsFolder()).Path;
    if (const Outcome made = ensure(menuFolder); !made)
        return cannotMake(menuFolder, made.message());

    // Files copied before a failure stay; the reason (a full disk, a file
    // that cannot be read) follows the designed message.
    if (const Outcome installed = installFiles(targetFolder, systemFolder, menuFolder); !installed)
        return {InstallOutcome::ReadError, QStringLiteral("Ошибка чтения!\n\n") + installed.message()};

    // The library is loaded by its full path where it has just been copied.
    int status = 0;
    const QString library = fs_.toHost(systemFolder + QStringLiteral("\\") + shipped::runtimeFile());
    if (!shell_.callLibraryEntry(library, shipped::registerEntry(), &status))
        return {InstallOutcome::NoLibrary,
                QStringLiteral("Файл ") + shipped::runtimeFile() + QStringLiteral(" не найден!")};
    if (status != 0)
        return {InstallOutcome::Refused, QStringLiteral("Операция регистрации не выполнена!")};
    // Where everything went, so the user can find the program.
    QString done = QStringLiteral("Программа успешно установлена!\n\nПрограмма: «%1».")
                       .arg(FileSystem::join(targetFolder, shipped::programFile()));
    if (desktopFolder_.isEmpty())
        done += QStringLiteral("\nРабочий стол не найден: ярлык программы помещён только в меню программ.");
    else
        done += QStringLiteral("\nЯрлык на рабочем столе: «%1».")
                    .arg(FileSystem::join(desktopFolder_, shipped::shortcutFile()));
    done +=
        QStringLiteral("\nЯрлык в меню программ: «%1».").arg(FileSystem::join(menuFolder, shipped::menuEntryFile()));
    return {InstallOutcome::Installed, done};
}

QString installedFolder(const FileSystem& fs) {
    // The menu entry that Setup placed names the program it starts; an
    // earlier installation is there while that program is.
    const QString menu = applicationsFolderOf(fs);
    for (const QString& name : {shipped::menuEntryFile(), shipped::oldMenuEntryFile()}) {
        const Result<QByteArray> bytes = fs.readFile(FileSystem::join(menu, name));
        if (!bytes)
            continue;
        const QString host = launcherProgram(*bytes);
        if (QFileInfo(host).fileName() != shipped::programFile())
            continue;
        const QString program = fs.toWindows(host);
        if (!program.isEmpty() && fs.fileExists(program))
            return parentFolder(program);
    }
    return QString();
}

}  // namespace quill
