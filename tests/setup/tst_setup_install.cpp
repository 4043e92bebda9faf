// The installation step behind "Готово", and the runtime library.
#include <QtTest>

#include "platform/ui/DesktopShell.h"
#include "setup/Launcher.h"
#include "tests/setup/SetupRig.h"

using namespace quill;
using namespace quill::test;

namespace {

// Reads a whole host file, or gives the marker "<missing>" when it cannot be opened, so comparing
// an absent file against shipped bytes fails and the failure output shows that marker.
QByteArray readHost(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The shipped files in the order they are first copied.
QStringList shippedInOrder() {
    // Index i here is what kSourceOf refers to, and missingSourceFile_data makes one row for each
    // of these six entries.
    return {shipped::programFile(), shipped::vocER(),        shipped::vocRE(),
            shipped::runtimeFile(), shipped::shortcutFile(), shipped::iconFile()};
}
// For each destination of destinations(), the index of its shipped file.
constexpr int kSourceOf[] = {0, 1, 2, 3, 4, 5, 4};

// desktop-file-validate's complaints about a launcher, or "" when it has
// none; a null text where the tool is not installed.
QString validateLauncher(const QString& path) {
    // An absent tool gives a null string, which callers test with isEmpty, so a machine without
    // the tool passes the launcher checks in fullInstallation unvalidated.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        return QString();
    QProcess p;
    // Merging the channels lets readAll collect the tool's warnings whichever stream they are
    // printed on.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, {path});
    p.waitForFinished(10000);
    const QString said = QString::fromUtf8(p.readAll()).trimmed();
    // A clean result needs exit code 0 and no output at all, so a hint printed with exit 0 still
    // comes back as, for example, "hint: … (exit 0)". The empty result is a non-null literal,
    // which keeps it apart from the null "tool missing" value.
    return (p.exitCode() == 0 && said.isEmpty())
               ? QStringLiteral("")
               : said + QStringLiteral(" (exit ") + QString::number(p.exitCode()) + ')';
}

QByteArray shippedLauncher() {
    // The launcher as shipped, read from the path fixed at build time; ship() copies it into the
    // program folder with a version line added.
    return readHost(QStringLiteral(QUILL_SHIPPED_LAUNCHER));
}

// The installer over C:, its own folder C:\dist holding the five shipped
// files, and a runtime library whose registration succeeds.
struct InstallRig : SetupRig {
    // A default member initializer runs before the constructor body, so order is already filled
    // when the constructor calls ship().
    const QStringList order = shippedInOrder();

    // The stubbed entry point reports status 0 and success without loading anything, so
    // registration always succeeds unless a test swaps in realLibraryCall.
    explicit InstallRig(const QByteArray& version = "1") {
        ship(version);
        shell.libraryEntry = [](const QString&, const QString&, int* status) {
            *status = 0;
            return true;
        };
    }
    // Writing again overwrites every source, which retries and second runs rely on. For ship("2"),
    // the program file becomes its own name plus " v2", and the launcher gets the real shipped
    // launcher plus a "# 2" line, so a test can tell which run's copy landed.
    void ship(const QByteArray& version) {
        for (const QString& name : order)
            drive.writeProgramFile(name, name == shipped::shortcutFile() ? shippedLauncher() + "# " + version + "\n"
                                                                         : name.toUtf8() + " v" + version);
    }
    // Reads from the installer's own source folder; these are the expected bytes for the copied
    // files.
    QByteArray shippedBytes(const QString& name) const { return drive.readProgramFile(name); }

    /// Host paths where each shipped file goes, in copying order: program,
    /// dictionaries, runtime library, desktop launcher, icon, menu launcher.
    QStringList destinations(const QString& targetHost, const QString& desktopHost) const {
        // Index 3 always lies under the drive's .local/lib and index 6 is the fixed menu path,
        // whatever the target is. Destinations 4 and 6 both come from the shortcut file, which is
        // why kSourceOf ends with 4, 5, 4.
        return {targetHost + QLatin1Char('/') + shipped::programFile(),
                targetHost + QLatin1Char('/') + shipped::vocER(),
                targetHost + QLatin1Char('/') + shipped::vocRE(),
                drive.root() + QStringLiteral("/.local/lib/") + shipped::runtimeFile(),
                desktopHost + QLatin1Char('/') + shipped::shortcutFile(),
                targetHost + QLatin1Char('/') + shipped::iconFile(),
                menuLauncher()};
    }
    QString menuLauncher() const {
        return drive.root() + QStringLiteral("/.local/share/applications/") + shipped::menuEntryFile();
    }

    // Reuses the folder page when it already exists (a retry or a second run), otherwise walks to
    // it. A null target leaves the offered text as it is, while any non-null text, even "",
    // replaces it. The Forward click is the "Готово" that installs.
    Frm2* finish(const QString& target = QString()) {
        Frm2* page = installer.frm2.holds() ? installer.frm2.get() : toFolderPage();
        if (!target.isNull())
            page->FldTxt->setTextFromCode(target);
        page->FwdBtn->click();
        return page;
    }
    // The texts in the order they were shown, so comparing with a one-element list also checks
    // that exactly one message appeared.
    QStringList texts() const {
        QStringList t;
        for (const ShownMessage& m : shell.messages)
            t.append(m.text);
        return t;
    }
};

// The success message naming where the program and its launchers went
// (Windows paths; "" for no desktop).
QString installedText(const QString& programFolder, const QString& desktopFolder) {
    // The folder is given without a closing backslash. For example, "C:\Apps\Quillmere" yields
    // "Программа: «C:\Apps\Quillmere\<program file>»." The menu line is always present, with its
    // fixed path under C:\.local.
    QString t = QStringLiteral("Программа успешно установлена!\n\nПрограмма: «%1\\%2».")
                    .arg(programFolder, shipped::programFile());
    t += desktopFolder.isEmpty()
             ? QStringLiteral("\nРабочий стол не найден: ярлык программы помещён только в меню программ.")
             : QStringLiteral("\nЯрлык на рабочем столе: «%1\\%2».").arg(desktopFolder, shipped::shortcutFile());
    return t + QStringLiteral("\nЯрлык в меню программ: «C:\\.local\\share\\applications\\%1».")
                   .arg(shipped::menuEntryFile());
}
// The offered default without its closing backslash, because the success text drops it (the folder
// page offers "C:\Program Files\Quillmere\").
const QString kDefaultFolder = QStringLiteral("C:\\Program Files\\Quillmere");

// The real desktop loader, for the real runtime library and a refusing one.
bool realLibraryCall(const QString& path, const QString& symbol, int* status) {
    // A new DesktopShell per call, so the loading and calling code actually runs against the bytes
    // under test.
    return DesktopShell(QStringLiteral("Setup")).callLibraryEntry(path, symbol, status);
}

}  // namespace

class SetupInstallTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The freedesktop folders are the defaults below drive C here.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    void fullInstallation_data();
    void fullInstallation();
    void registrationOutcomes_data();
    void registrationOutcomes();
    void missingSourceFile_data();
    void missingSourceFile();
    void desktopFolder_data();
    void desktopFolder();
    void shippedLauncherIsValid();
    void targetThatCannotBeMade_data();
    void targetThatCannotBeMade();
    void secondRunOverwritesEverything();
    void reinstallOffersInstalledFolder();
    void launcherExecQuoting();
};

// A null target keeps the offered default, whose parent folders do not exist yet. The closing
// backslash must not change the result, and the drive root maps to the host root and is shown as
// "C:".
void SetupInstallTest::fullInstallation_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("targetHost");  // relative to drive C's folder
    QTest::addColumn<QString>("programFolder");
    QTest::newRow("designed default, parents missing") << QString() << "Program Files/Quillmere" << kDefaultFolder;
    QTest::newRow("existing folder, closing backslash") << "C:\\Apps\\Quillmere\\"
                                                        << "Apps/Quillmere"
                                                        << "C:\\Apps\\Quillmere";
    QTest::newRow("existing folder, no closing backslash") << "C:\\Apps\\Quillmere"
                                                           << "Apps/Quillmere"
                                                           << "C:\\Apps\\Quillmere";
    QTest::newRow("drive root") << "C:\\"
                                << ""
                                << "C:";
}

void SetupInstallTest::fullInstallation() {
    QFETCH(QString, target);
    QFETCH(QString, targetHost);
    QFETCH(QString, programFolder);
    InstallRig rig;
    // The Apps folder makes the "existing folder" rows true, and Users\anna\Desktop is the desktop
    // the search should find.
    rig.mkdir(QStringLiteral("C:\\Apps\\Quillmere"));
    rig.mkdir(QStringLiteral("C:\\Users\\anna\\Desktop"));
    // Precondition: .local is absent, so the installer itself must create the runtime library
    // folder and the menu folder.
    QVERIFY(!QFileInfo::exists(rig.host(QStringLiteral("C:\\.local"))));
    Frm2* page = rig.finish(target);

    const QString root = rig.drive.root();
    // An empty host part means the drive root; joining it would leave a trailing slash, so the
    // root is used as it is.
    const QString targetFolder = targetHost.isEmpty() ? root : root + QLatin1Char('/') + targetHost;
    const QStringList to = rig.destinations(targetFolder, root + QStringLiteral("/Users/anna/Desktop"));
    // Program, both dictionaries and the runtime library are copied byte for byte; the launchers
    // are rewritten, so they are checked by their lines instead.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(readHost(to[i]), rig.shippedBytes(rig.order[i]));

    // The icon lies beside the program; both launchers (desktop and menu)
    // start the program where it was installed and show that icon.
    const QString program = to[0];
    QCOMPARE(readHost(to[5]), rig.shippedBytes(shipped::iconFile()));
    for (const QString& placed : {to[4], to[6]}) {
        const QByteArray launcher = readHost(placed);
        // Exec must be the quoted absolute program path, Path the install folder and Icon the
        // copied icon's absolute path. The Name and "# 1" lines show that the rest of the shipped
        // text was kept.
        QVERIFY2(launcher.contains("\nExec=\"" + program.toUtf8() + "\"\n"), launcher.constData());
        QVERIFY2(launcher.contains("\nPath=" + targetFolder.toUtf8() + "\n"), launcher.constData());
        QVERIFY2(launcher.contains("\nIcon=" + to[5].toUtf8() + "\n"), launcher.constData());
        QVERIFY(launcher.contains("\nName=Quillmere 4.3\n"));
        QVERIFY(launcher.contains("\n# 1\n"));
        const QString complaints = validateLauncher(placed);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
    }

    // Exactly one registration call, made on the copy in .local/lib rather than the source in
    // C:\dist, recorded as path, "!", then the symbol.
    QCOMPARE(rig.shell.libraryCalls, QStringList{to[3] + QStringLiteral("!DllRegisterServer")});
    QCOMPARE(rig.texts(), QStringList{installedText(programFolder, QStringLiteral("C:\\Users\\anna\\Desktop"))});
    // Success is shown with no icon and no title, after which the installer ends once and hides
    // the page.
    QCOMPARE(rig.shell.messages.front().icon, MsgIcon::None);
    QCOMPARE(rig.shell.messages.front().title, QString());
    QCOMPARE(rig.shell.endCalls, 1);
    QVERIFY(!page->isVisible());
}

void SetupInstallTest::registrationOutcomes_data() {
    QTest::addColumn<QString>("library");  // what lies beside Setup as the runtime library
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ends");
    // The rows for a non-library and for a library without the entry point expect the same
    // message, and both end the installer.
    const QString notFound = QStringLiteral("Файл ") + shipped::runtimeFile() + QStringLiteral(" не найден!");
    QTest::newRow("real runtime library")
        << "runtime" << installedText(kDefaultFolder, QStringLiteral("C:\\Desktop")) << true;
    QTest::newRow("registration refused") << "refusing"
                                          << "Операция регистрации не выполнена!" << false;
    QTest::newRow("runtime library cut short") << "truncated"
                                               << "Операция регистрации не выполнена!" << false;
    QTest::newRow("not a library") << "garbage" << notFound << true;
    QTest::newRow("library without the entry point") << "no entry" << notFound << true;
}

void SetupInstallTest::registrationOutcomes() {
    QFETCH(QString, library);
    QFETCH(QString, message);
    QFETCH(bool, ends);
    InstallRig rig;
    rig.mkdir(QStringLiteral("C:\\Desktop"));
    // Each row starts from the real runtime library's bytes and then replaces or damages them.
    QByteArray bytes = readHost(QStringLiteral(QUILL_RUNTIME_LIBRARY));
    if (library == QLatin1String("refusing"))
        bytes = readHost(QStringLiteral(QUILL_REFUSING_LIBRARY));
    else if (library == QLatin1String("truncated"))
        bytes.chop(64);  // the end of the section headers
    else if (library == QLatin1String("garbage"))
        bytes = "not a library";
    else if (library == QLatin1String("no entry"))
        bytes = readHost(QStringLiteral(QUILL_RUNTIME_LIBRARY)).replace("DllRegisterServer", "DllRegisterServex");
    rig.drive.writeProgramFile(shipped::runtimeFile(), bytes);
    // The stub from the constructor is replaced by the real loader for this test only.
    rig.shell.libraryEntry = realLibraryCall;

    Frm2* page = rig.finish();
    QCOMPARE(rig.texts(), QStringList{message});
    QCOMPARE(rig.shell.messages.front().icon,
             ends && library == QLatin1String("runtime") ? MsgIcon::None : MsgIcon::Error);
    QCOMPARE(rig.shell.endCalls, ends ? 1 : 0);
    QCOMPARE(page->isVisible(), !ends);  // refused: the page comes back for a retry
    // Every file stays in place whatever the registration said.
    const QString system = rig.host(QStringLiteral("C:\\.local\\lib\\")) + QLatin1Char('/') + shipped::runtimeFile();
    QCOMPARE(readHost(system), bytes);
    QVERIFY(QFileInfo::exists(rig.host(QStringLiteral("C:\\Desktop\\")) + QLatin1Char('/') + shipped::shortcutFile()));
}

void SetupInstallTest::missingSourceFile_data() {
    QTest::addColumn<int>("missing");  // index in copying order
    // One row per shipped file, named after it, six in all.
    for (int i = 0; i < int(shippedInOrder().size()); ++i)
        QTest::addRow("%s missing", qPrintable(shippedInOrder()[i])) << i;
}

void SetupInstallTest::missingSourceFile() {
    QFETCH(int, missing);
    InstallRig rig;
    rig.mkdir(QStringLiteral("C:\\Desktop"));
    // QVERIFY makes sure the file really existed before the run, so the row tests what it names.
    QVERIFY(QFile::remove(rig.drive.programFile(rig.order[missing])));
    Frm2* page = rig.finish();

    // The designed message, then why: the file that could not be read.
    QCOMPARE(rig.texts().size(), 1);
    const QString said = rig.texts().front();
    // Only the start is fixed: the designed heading, then the C:\dist path of the missing file and
    // the system's reason.
    QVERIFY2(said.startsWith(QStringLiteral("Ошибка чтения!\n\nНе удалось открыть файл «C:\\dist\\") +
                             rig.order[missing] + QStringLiteral("»: файл или папка не найдены")),
             qPrintable(said));
    QCOMPARE(rig.shell.messages.front().icon, MsgIcon::Error);
    // Nothing is registered when a copy fails, and the installer stays on the page.
    QVERIFY(rig.shell.libraryCalls.isEmpty());
    QCOMPARE(rig.shell.endCalls, 0);
    QVERIFY(page->isVisible());
    // The files copied before the failure stay; the later ones never came.
    const QString root = rig.drive.root();
    const QStringList to =
        rig.destinations(root + QStringLiteral("/Program Files/Quillmere"), root + QStringLiteral("/Desktop"));
    // The first destination fed by the missing source. Every destination before it was copied,
    // because kSourceOf follows copying order. With the shortcut missing (4), indexes 0–3 exist
    // and 4–6 do not. With the icon missing (5), the desktop launcher (4) exists but the icon and
    // the menu launcher do not.
    const int firstFailing =
        int(std::find(std::begin(kSourceOf), std::end(kSourceOf), missing) - std::begin(kSourceOf));
    for (int i = 0; i < int(to.size()); ++i)
        QCOMPARE(QFileInfo::exists(to[i]), i < firstFailing);

    // Put back, the retry from the same page installs.
    rig.ship("2");
    rig.finish();
    // The last text is used, because the first one is the earlier read error.
    QCOMPARE(rig.texts().last(), installedText(kDefaultFolder, QStringLiteral("C:\\Desktop")));
    QCOMPARE(rig.shell.endCalls, 1);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(readHost(to[i]), rig.shippedBytes(rig.order[i]));
}

void SetupInstallTest::desktopFolder_data() {
    QTest::addColumn<QStringList>("folders");
    // The target is joined to the folder that holds the link, so "home/loop>.." points back at the
    // drive's own folder.
    QTest::addColumn<QStringList>("links");  // "name>target", relative to C's folder
    QTest::addColumn<QString>("userDirs");   // the user-dirs.dirs file, if any
    QTest::addColumn<QString>("desktop");    // where the launcher lands ("" for the menu only)
    // Names match exactly; "Desktop" is preferred even when "Рабочий стол" sits nearer the top.
    QTest::newRow("Desktop wins over Рабочий стол")
        << QStringList{"Рабочий стол", "Users/anna/Desktop", "Users/anna/Documents"} << QStringList{} << QString()
        << "Users/anna/Desktop";
    QTest::newRow("Рабочий стол alone") << QStringList{"Users/anna/Рабочий стол"} << QStringList{} << QString()
                                        << "Users/anna/Рабочий стол";
    QTest::newRow("letter case differs: no match")
        << QStringList{"desktop", "DESKTOP", "Рабочий Стол"} << QStringList{} << QString() << "";
    // The search stops at the first match and does not look inside it for deeper ones.
    QTest::newRow("a match is not searched inside")
        << QStringList{"Desktop/Desktop/Desktop"} << QStringList{} << QString() << "Desktop";
    // The link named Desktop at the root is not taken, and the looping links must not stall the
    // search.
    QTest::newRow("links are not followed")
        << QStringList{"home/Рабочий стол", "elsewhere/Desktop"}
        << QStringList{"Desktop>elsewhere", "home/loop>..", "home/self>."} << QString() << "elsewhere/Desktop";
    // Names holding backslashes and ".." are single host folders here, and they must not be read
    // as steps up the tree.
    QTest::newRow("a folder name leading back up is not walked")
        << QStringList{"x/y\\..\\..\\x/z", "a\\..\\x", "Users/anna/Desktop"} << QStringList{} << QString()
        << "Users/anna/Desktop";
    QTest::newRow("hidden folders are skipped")
        << QStringList{"Стол/Desktop", ".cache/thumbs/Desktop", "zz/.hidden/Desktop"} << QStringList{} << QString()
        << "Стол/Desktop";
    QTest::newRow("only hidden matches: menu only")
        << QStringList{".cache/x/Desktop", ".local/share/Trash/files/Desktop"} << QStringList{} << QString() << "";
    QTest::newRow("no desktop anywhere: menu only")
        << QStringList{"Users/anna/Documents"} << QStringList{} << QString() << "";
    // "$HOME" stands for drive C's folder here. A desktop named in user-dirs.dirs is used even
    // when a plain Desktop folder also exists.
    QTest::newRow("user-dirs desktop wins over the search")
        << QStringList{"Desktop", "Стол"} << QStringList{}
        << "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Загрузки\"\nXDG_DESKTOP_DIR=\"$HOME/Стол\"\n"
        << "Стол";
    QTest::newRow("user-dirs desktop by absolute path")
        << QStringList{"Desktop", "Мой стол"} << QStringList{} << "XDG_DESKTOP_DIR=\"<root>/Мой стол\"\n"
        << "Мой стол";
    // An entry naming a folder that does not exist falls back to the search.
    QTest::newRow("user-dirs desktop missing: the search")
        << QStringList{"Desktop"} << QStringList{} << "XDG_DESKTOP_DIR=\"$HOME/Стол\"\n"
        << "Desktop";
    // A desktop entry equal to the home folder never puts the launcher at the drive's root.
    QTest::newRow("user-dirs desktop is the home folder: never a root")
        << QStringList{"Documents"} << QStringList{} << "XDG_DESKTOP_DIR=\"$HOME/\"\n"
        << "";
}

void SetupInstallTest::desktopFolder() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QString, userDirs);
    QFETCH(QString, desktop);
    InstallRig rig;
    const QString root = rig.drive.root();
    for (const QString& f : folders)
        QVERIFY(QDir().mkpath(root + QLatin1Char('/') + f));
    for (const QString& l : links) {
        const QStringList nameTarget = l.split(QLatin1Char('>'));
        const QString at = root + QLatin1Char('/') + nameTarget[0];
        // QFile::link makes a symbolic link at "at" pointing to the target, resolved against the
        // link's own folder.
        QVERIFY(QFile::link(QFileInfo(at).absolutePath() + QLatin1Char('/') + nameTarget[1], at));
    }
    // A null userDirs writes no file; "<root>" becomes the host root, which gives an absolute
    // path.
    if (!userDirs.isNull())
        rig.drive.write(root + QStringLiteral("/.config/user-dirs.dirs"),
                        QString(userDirs).replace(QStringLiteral("<root>"), root).toUtf8());
    rig.finish();
    QVERIFY(!QFileInfo::exists(root + QLatin1Char('/') + shipped::shortcutFile()));  // never a drive's root
    QVERIFY(QFileInfo::exists(rig.menuLauncher()));                                  // always the menu
    if (desktop.isEmpty()) {
        // With no desktop found, the installer keeps its desktop folder empty and the message says
        // the launcher went only to the menu.
        QVERIFY(rig.installer.DesktopFolder.isEmpty());
        QCOMPARE(rig.texts(), QStringList{installedText(kDefaultFolder, QString())});
    } else {
        QCOMPARE(rig.texts(), QStringList{installedText(kDefaultFolder,
                                                        QStringLiteral("C:\\") + QString(desktop).replace('/', '\\'))});
        QVERIFY(QFileInfo::exists(root + QLatin1Char('/') + desktop + QLatin1Char('/') + shipped::shortcutFile()));
        QCOMPARE(rig.installer.DesktopFolder, QStringLiteral("C:\\") + QString(desktop).replace('/', '\\'));
    }
    QCOMPARE(rig.shell.endCalls, 1);
}

void SetupInstallTest::shippedLauncherIsValid() {
    const QByteArray shippedEntry = shippedLauncher();
    // The shipped launcher names its icon by name and carries no Path= line; installing adds the
    // absolute paths.
    for (const char* key : {"\nName[ru]=", "\nGenericName=", "\nComment=", "\nKeywords=", "\nIcon=quillmere\n",
                            "\nCategories=Office;Dictionary;\n"})
        QVERIFY2(shippedEntry.contains(key), key);
    QVERIFY(!shippedEntry.contains("\nPath=\n"));
    // Without the tool the key checks still count, and only the validation is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        QSKIP("desktop-file-validate is not installed (apt-get install desktop-file-utils)");
    const QString complaints = validateLauncher(QStringLiteral(QUILL_SHIPPED_LAUNCHER));
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
}

void SetupInstallTest::targetThatCannotBeMade_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("systemFolder");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("reason");  // the system's word, where it said one
    const QString sys = QStringLiteral("C:\\.local\\lib");
    // The file created at C:\notes.txt blocks any folder under it, and the message then adds the
    // system's reason on a new line.
    const QString fileInTheWay = QStringLiteral("\nНе удалось создать папку «C:\\notes.txt»: уже существует");
    // D is mapped but unreadable, Q is not mapped at all, and "Quillmere" has no drive, so these
    // rows have no reason text.
    QTest::newRow("unreadable drive") << "D:\\Quillmere\\" << sys << "D:\\Quillmere\\"
                                      << "";
    QTest::newRow("no such drive") << "Q:\\Quillmere\\" << sys << "Q:\\Quillmere\\"
                                   << "";
    QTest::newRow("not a path") << "Quillmere" << sys << "Quillmere"
                                << "";
    QTest::newRow("a file in the way") << "C:\\notes.txt\\Quillmere\\" << sys << "C:\\notes.txt\\Quillmere\\"
                                       << fileInTheWay;
    // The target itself can be made, but the runtime library folder set for this row lies under
    // the file, so the message names that folder.
    QTest::newRow("system folder blocked") << "C:\\Apps\\Quillmere\\"
                                           << "C:\\notes.txt\\lib"
                                           << "C:\\notes.txt\\lib" << fileInTheWay;
}

void SetupInstallTest::targetThatCannotBeMade() {
    QFETCH(QString, target);
    QFETCH(QString, systemFolder);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    InstallRig rig;
    // D points at a host folder "unplugged" and is marked unreadable; the check below shows the
    // installer did not create it.
    rig.mapDrive(u'D', QStringLiteral("unplugged"), false);
    rig.drive.write(rig.host(QStringLiteral("C:\\notes.txt")), "notes");
    // Rows other than the last keep the default C:\.local\lib.
    rig.fs().setSystemFolder(systemFolder);
    Frm2* page = rig.finish(target);

    // The named folder in «», followed by the row's reason, which may be empty.
    QCOMPARE(rig.texts(), QStringList{QStringLiteral("Не удалось создать папку «%1».").arg(named) + reason});
    QCOMPARE(rig.shell.messages.front().icon, MsgIcon::Error);
    QCOMPARE(rig.shell.endCalls, 0);
    QVERIFY(page->isVisible());
    // The failure comes before any copy: no registration, no runtime library and no launcher.
    QVERIFY(rig.shell.libraryCalls.isEmpty());
    QVERIFY(!QFileInfo::exists(rig.drive.root() + QStringLiteral("/unplugged")));
    QVERIFY(!QFileInfo::exists(rig.drive.root() + QStringLiteral("/.local/lib/") + shipped::runtimeFile()));
    QVERIFY(!QFileInfo::exists(rig.drive.root() + QLatin1Char('/') + shipped::shortcutFile()));
}

void SetupInstallTest::secondRunOverwritesEverything() {
    InstallRig rig;
    rig.mkdir(QStringLiteral("C:\\Desktop"));
    // The second finish presses "Готово" again on the same folder page, after ship("2") has
    // changed every source.
    rig.finish();
    rig.ship("2");
    rig.finish();
    QCOMPARE(rig.texts(), QStringList(2, installedText(kDefaultFolder, QStringLiteral("C:\\Desktop"))));
    const QString root = rig.drive.root();
    const QStringList to =
        rig.destinations(root + QStringLiteral("/Program Files/Quillmere"), root + QStringLiteral("/Desktop"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(readHost(to[i]), rig.shippedBytes(rig.order[i]));
    const QByteArray launcher = readHost(to[4]);
    // One Exec line and no "# 1" show that the launcher was replaced as a whole, not appended to
    // or given a second Exec.
    QVERIFY(launcher.contains("\n# 2\n") && !launcher.contains("# 1"));
    QCOMPARE(launcher.count("\nExec="), 1);
}

void SetupInstallTest::reinstallOffersInstalledFolder() {
    // Setup run again offers the folder it installed into, not the designed
    // default, and installs there with a plain "Готово".
    InstallRig rig;
    rig.mkdir(QStringLiteral("C:\\Desktop"));
    rig.finish(QStringLiteral("C:\\Мои программы\\Quillmere\\"));
    QCOMPARE(rig.shell.endCalls, 1);

    // A new Installer over the same platform sees the same drive and whatever the first run left
    // there.
    Installer again(rig.platform);
    again.StartSetup();
    again.mainFrm->FwdBtn->click();
    again.frm1->FwdBtn->click();
    Frm2* page = again.frm2.get();
    // The offered text is exactly the folder typed on the first run, closing backslash included.
    QCOMPARE(page->FldTxt->text(), QStringLiteral("C:\\Мои программы\\Quillmere\\"));
    rig.ship("2");
    page->FwdBtn->click();
    QCOMPARE(rig.texts().last(),
             installedText(QStringLiteral("C:\\Мои программы\\Quillmere"), QStringLiteral("C:\\Desktop")));
    // Program Files is never created, because the default was not used by either run.
    QVERIFY(!QFileInfo::exists(rig.host(QStringLiteral("C:\\Program Files"))));
}

void SetupInstallTest::launcherExecQuoting() {
    // Reserved characters of the launcher format in the install path.
    QCOMPARE(launcherExecValue(QStringLiteral("/home/a b/Quillmere4.3")), QStringLiteral("\"/home/a b/Quillmere4.3\""));
    QCOMPARE(launcherExecValue(QStringLiteral("/x/$HOME`\"100%\"\\y")),
             QStringLiteral("\"/x/\\\\$HOME\\\\`\\\\\"100%%\\\\\"\\\\\\\\y\""));
    // Exec (quoted), TryExec (bare path) and Path (the program's folder) are added at the end of
    // the [Desktop Entry] group, before its blank line, while the Exec in the action group stays
    // untouched.
    const QByteArray bare = pointLauncherAt("[Desktop Entry]\nName=Q\n\n[Desktop Action x]\nExec=other\n",
                                            QStringLiteral("/opt/q/Quillmere4.3"));
    QCOMPARE(bare, QByteArray("[Desktop Entry]\nName=Q\nExec=\"/opt/q/Quillmere4.3\"\nTryExec=/opt/q/Quillmere4.3\n"
                              "Path=/opt/q\n\n[Desktop Action x]\nExec=other\n"));
}

QTEST_MAIN(SetupInstallTest)
#include "tst_setup_install.moc"
