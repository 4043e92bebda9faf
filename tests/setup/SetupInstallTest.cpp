// The installation step behind "Готово", and the runtime library.
#include <QtTest>

#include "DesktopShell.h"
#include "Launcher.h"
#include "SetupRig.h"

using namespace quill;
using namespace quill::test;

namespace {

QByteArray readHost(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The shipped files in copying order.
QStringList shippedInOrder() {
    return {shipped::programFile(), shipped::vocER(), shipped::vocRE(), shipped::runtimeFile(),
            shipped::shortcutFile()};
}

QByteArray shippedLauncher() {
    return readHost(QStringLiteral(QUILL_SHIPPED_LAUNCHER));
}

// The installer over C:, its own folder C:\dist holding the five shipped
// files, and a runtime library whose registration succeeds.
struct InstallRig : SetupRig {
    const QStringList order = shippedInOrder();

    explicit InstallRig(const QByteArray& version = "1") {
        ship(version);
        shell.libraryEntry = [](const QString&, const QString&, int* status) {
            *status = 0;
            return true;
        };
    }
    void ship(const QByteArray& version) {
        for (const QString& name : order)
            drive.writeProgramFile(name, name == shipped::shortcutFile() ? shippedLauncher() + "# " + version + "\n"
                                                                         : name.toUtf8() + " v" + version);
    }
    QByteArray shippedBytes(const QString& name) const { return drive.readProgramFile(name); }

    /// Host paths where each shipped file goes, in copying order.
    QStringList destinations(const QString& targetHost, const QString& desktopHost) const {
        return {targetHost + QLatin1Char('/') + shipped::programFile(),
                targetHost + QLatin1Char('/') + shipped::vocER(), targetHost + QLatin1Char('/') + shipped::vocRE(),
                drive.root() + QStringLiteral("/.local/lib/") + shipped::runtimeFile(),
                desktopHost + QLatin1Char('/') + shipped::shortcutFile()};
    }

    Frm2* finish(const QString& target = QString()) {
        Frm2* page = installer.frm2.holds() ? installer.frm2.get() : toFolderPage();
        if (!target.isNull())
            page->FldTxt->setTextFromCode(target);
        page->FwdBtn->click();
        return page;
    }
    QStringList texts() const {
        QStringList t;
        for (const ShownMessage& m : shell.messages)
            t.append(m.text);
        return t;
    }
};

// The real desktop loader, for the real runtime library and a refusing one.
bool realLibraryCall(const QString& path, const QString& symbol, int* status) {
    return DesktopShell(QStringLiteral("Setup")).callLibraryEntry(path, symbol, status);
}

}  // namespace

class SetupInstallTest : public QObject {
    Q_OBJECT
private slots:
    void fullInstallation_data();
    void fullInstallation();
    void registrationOutcomes_data();
    void registrationOutcomes();
    void missingSourceFile_data();
    void missingSourceFile();
    void desktopFolder_data();
    void desktopFolder();
    void targetThatCannotBeMade_data();
    void targetThatCannotBeMade();
    void secondRunOverwritesEverything();
    void launcherExecQuoting();
};

void SetupInstallTest::fullInstallation_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("targetHost");  // relative to drive C's folder
    QTest::newRow("designed default, parents missing") << QString() << "Program Files/Quillmere";
    QTest::newRow("existing folder, closing backslash") << "C:\\Apps\\Quillmere\\"
                                                        << "Apps/Quillmere";
    QTest::newRow("existing folder, no closing backslash") << "C:\\Apps\\Quillmere"
                                                           << "Apps/Quillmere";
    QTest::newRow("drive root") << "C:\\"
                                << "";
}

void SetupInstallTest::fullInstallation() {
    QFETCH(QString, target);
    QFETCH(QString, targetHost);
    InstallRig rig;
    rig.mkdir(QStringLiteral("C:\\Apps\\Quillmere"));
    rig.mkdir(QStringLiteral("C:\\Users\\anna\\Desktop"));
    QVERIFY(!QFileInfo::exists(rig.host(QStringLiteral("C:\\.local"))));
    Frm2* page = rig.finish(target);

    const QString root = rig.drive.root();
    const QString targetFolder = targetHost.isEmpty() ? root : root + QLatin1Char('/') + targetHost;
    const QStringList to = rig.destinations(targetFolder, root + QStringLiteral("/Users/anna/Desktop"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(readHost(to[i]), rig.shippedBytes(rig.order[i]));

    // The launcher starts the program where it was installed.
    const QString program = to[0];
    const QByteArray launcher = readHost(to[4]);
    QVERIFY2(launcher.contains("\nExec=\"" + program.toUtf8() + "\"\n"), launcher.constData());
    QVERIFY2(launcher.contains("\nPath=" + targetFolder.toUtf8() + "\n"), launcher.constData());
    QVERIFY(launcher.contains("\nName=Quillmere 4.3\n"));
    QVERIFY(launcher.contains("\n# 1\n"));

    QCOMPARE(rig.shell.libraryCalls, QStringList{to[3] + QStringLiteral("!DllRegisterServer")});
    QCOMPARE(rig.texts(), QStringList{QStringLiteral("Программа успешно установлена!")});
    QCOMPARE(rig.shell.messages.front().icon, MsgIcon::None);
    QCOMPARE(rig.shell.messages.front().title, QString());
    QCOMPARE(rig.shell.endCalls, 1);
    QVERIFY(!page->isVisible());
}

void SetupInstallTest::registrationOutcomes_data() {
    QTest::addColumn<QString>("library");  // what lies beside Setup as the runtime library
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ends");
    const QString notFound = QStringLiteral("Файл ") + shipped::runtimeFile() + QStringLiteral(" не найден!");
    QTest::newRow("real runtime library") << "runtime"
                                          << "Программа успешно установлена!" << true;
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
    for (int i = 0; i < 5; ++i)
        QTest::addRow("%s missing", qPrintable(shippedInOrder()[i])) << i;
}

void SetupInstallTest::missingSourceFile() {
    QFETCH(int, missing);
    InstallRig rig;
    rig.mkdir(QStringLiteral("C:\\Desktop"));
    QVERIFY(QFile::remove(rig.drive.programFile(rig.order[missing])));
    Frm2* page = rig.finish();

    QCOMPARE(rig.texts(), QStringList{QStringLiteral("Ошибка чтения!")});
    QCOMPARE(rig.shell.messages.front().icon, MsgIcon::Error);
    QVERIFY(rig.shell.libraryCalls.isEmpty());
    QCOMPARE(rig.shell.endCalls, 0);
    QVERIFY(page->isVisible());
    // The files copied before the failure stay; the later ones never came.
    const QString root = rig.drive.root();
    const QStringList to =
        rig.destinations(root + QStringLiteral("/Program Files/Quillmere"), root + QStringLiteral("/Desktop"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(QFileInfo::exists(to[i]), i < missing);

    // Put back, the retry from the same page installs.
    rig.ship("2");
    rig.finish();
    QCOMPARE(rig.texts().last(), QStringLiteral("Программа успешно установлена!"));
    QCOMPARE(rig.shell.endCalls, 1);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(readHost(to[i]), rig.shippedBytes(rig.order[i]));
}

void SetupInstallTest::desktopFolder_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("links");  // "name>target", relative to C's folder
    QTest::addColumn<QString>("desktop");    // where the launcher lands
    QTest::newRow("Desktop wins over Рабочий стол")
        << QStringList{"Рабочий стол", "Users/anna/Desktop", "Users/anna/Documents"} << QStringList{}
        << "Users/anna/Desktop";
    QTest::newRow("Рабочий стол alone") << QStringList{"Users/anna/Рабочий стол"} << QStringList{}
                                        << "Users/anna/Рабочий стол";
    QTest::newRow("letter case differs: no match")
        << QStringList{"desktop", "DESKTOP", "Рабочий Стол"} << QStringList{} << "";
    QTest::newRow("a match is not searched inside")
        << QStringList{"Desktop/Desktop/Desktop"} << QStringList{} << "Desktop";
    QTest::newRow("links are not followed")
        << QStringList{"home/Рабочий стол", "elsewhere/Desktop"}
        << QStringList{"Desktop>elsewhere", "home/loop>..", "home/self>."} << "elsewhere/Desktop";
    QTest::newRow("no desktop anywhere") << QStringList{"Users/anna/Documents"} << QStringList{} << "";
}

void SetupInstallTest::desktopFolder() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QString, desktop);
    InstallRig rig;
    const QString root = rig.drive.root();
    for (const QString& f : folders)
        QVERIFY(QDir().mkpath(root + QLatin1Char('/') + f));
    for (const QString& l : links) {
        const QStringList nameTarget = l.split(QLatin1Char('>'));
        const QString at = root + QLatin1Char('/') + nameTarget[0];
        QVERIFY(QFile::link(QFileInfo(at).absolutePath() + QLatin1Char('/') + nameTarget[1], at));
    }
    rig.finish();
    QCOMPARE(rig.texts(), QStringList{QStringLiteral("Программа успешно установлена!")});
    // With none found, the launcher lands in the root of the current drive
    // (C: here: the test's current folder lies on no mapped drive).
    const QString folder = desktop.isEmpty() ? root : root + QLatin1Char('/') + desktop;
    QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + shipped::shortcutFile()));
    QCOMPARE(rig.installer.DesktopFolder,
             desktop.isEmpty() ? QString() : QStringLiteral("C:\\") + QString(desktop).replace('/', '\\'));
}

void SetupInstallTest::targetThatCannotBeMade_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("systemFolder");
    QTest::addColumn<QString>("named");
    const QString sys = QStringLiteral("C:\\.local\\lib");
    QTest::newRow("unreadable drive") << "D:\\Quillmere\\" << sys << "D:\\Quillmere\\";
    QTest::newRow("no such drive") << "Q:\\Quillmere\\" << sys << "Q:\\Quillmere\\";
    QTest::newRow("not a path") << "Quillmere" << sys << "Quillmere";
    QTest::newRow("a file in the way") << "C:\\notes.txt\\Quillmere\\" << sys << "C:\\notes.txt\\Quillmere\\";
    QTest::newRow("system folder blocked") << "C:\\Apps\\Quillmere\\"
                                           << "C:\\notes.txt\\lib"
                                           << "C:\\notes.txt\\lib";
}

void SetupInstallTest::targetThatCannotBeMade() {
    QFETCH(QString, target);
    QFETCH(QString, systemFolder);
    QFETCH(QString, named);
    InstallRig rig;
    rig.mapDrive(u'D', QStringLiteral("unplugged"), false);
    rig.drive.write(rig.host(QStringLiteral("C:\\notes.txt")), "notes");
    rig.fs().setSystemFolder(systemFolder);
    Frm2* page = rig.finish(target);

    QCOMPARE(rig.texts(), QStringList{QStringLiteral("Не удалось создать папку «%1».").arg(named)});
    QCOMPARE(rig.shell.messages.front().icon, MsgIcon::Error);
    QCOMPARE(rig.shell.endCalls, 0);
    QVERIFY(page->isVisible());
    QVERIFY(rig.shell.libraryCalls.isEmpty());
    QVERIFY(!QFileInfo::exists(rig.drive.root() + QStringLiteral("/unplugged")));
    QVERIFY(!QFileInfo::exists(rig.drive.root() + QStringLiteral("/.local/lib/") + shipped::runtimeFile()));
    QVERIFY(!QFileInfo::exists(rig.drive.root() + QLatin1Char('/') + shipped::shortcutFile()));
}

void SetupInstallTest::secondRunOverwritesEverything() {
    InstallRig rig;
    rig.mkdir(QStringLiteral("C:\\Desktop"));
    rig.finish();
    rig.ship("2");
    rig.finish();
    QCOMPARE(rig.texts(), QStringList(2, QStringLiteral("Программа успешно установлена!")));
    const QString root = rig.drive.root();
    const QStringList to =
        rig.destinations(root + QStringLiteral("/Program Files/Quillmere"), root + QStringLiteral("/Desktop"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(readHost(to[i]), rig.shippedBytes(rig.order[i]));
    const QByteArray launcher = readHost(to[4]);
    QVERIFY(launcher.contains("\n# 2\n") && !launcher.contains("# 1"));
    QCOMPARE(launcher.count("\nExec="), 1);
}

void SetupInstallTest::launcherExecQuoting() {
    // Reserved characters of the launcher format in the install path.
    QCOMPARE(launcherExecValue(QStringLiteral("/home/a b/Quillmere4.3")), QStringLiteral("\"/home/a b/Quillmere4.3\""));
    QCOMPARE(launcherExecValue(QStringLiteral("/x/$HOME`\"100%\"\\y")),
             QStringLiteral("\"/x/\\\\$HOME\\\\`\\\\\"100%%\\\\\"\\\\\\\\y\""));
    const QByteArray bare = pointLauncherAt("[Desktop Entry]\nName=Q\n\n[Desktop Action x]\nExec=other\n",
                                            QStringLiteral("/opt/q/Quillmere4.3"));
    QCOMPARE(bare, QByteArray("[Desktop Entry]\nName=Q\nExec=\"/opt/q/Quillmere4.3\"\nTryExec=/opt/q/Quillmere4.3\n"
                              "Path=/opt/q\n\n[Desktop Action x]\nExec=other\n"));
}

QTEST_MAIN(SetupInstallTest)
#include "SetupInstallTest.moc"
