// The setup core without a window: the install target rule and the
// installation step's outcomes, with the file system made to fail.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <ostream>

#include "setup/Installation.h"
#include "setup/ShippedFiles.h"
#include "tests/support/TempDrive.h"
#include "tests/support/TestShell.h"

using namespace quill;
using namespace quill::test;

TEST(InstallTarget, FollowsTheChosenFolder) {
    const struct {
        const char* chosen;
        const char* target;
    } cases[] = {
        {"D:\\", "D:\\Quillmere\\"},
        {"C:\\", "C:\\Quillmere\\"},
        {"D:\\Games", "D:\\Games\\Quillmere\\"},
        {"D:\\Games\\Quillmere", "D:\\Games\\Quillmere"},  // kept, no backslash added
        {"D:\\Quillmere4\\Data", "D:\\Quillmere4\\Data"},  // "Quillmere" anywhere in the path
        {"D:\\quillmere", "D:\\quillmere\\Quillmere\\"},   // letter case significant
        {"D:\\ab", "D:\\ab\\Quillmere\\"},                 // short, but not a root
    };
    for (const auto& c : cases)
        EXPECT_EQ(installTargetFor(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.target)) << c.chosen;
}

namespace {

// Drive C: over a temporary folder with Setup's folder C:\dist holding the
// shipped files, a desktop folder, and a registration that succeeds.
struct CoreRig {
    TempDrive drive{QStringLiteral("C:\\dist")};
    TestShell shell;
    QString desktopFolder;

    CoreRig() {
        for (const QString& name : {shipped::programFile(), shipped::vocER(), shipped::vocRE(), shipped::runtimeFile(),
                                    shipped::shortcutFile(), shipped::iconFile()})
            drive.writeProgramFile(
                name, name == shipped::shortcutFile() ? QByteArray("[Desktop Entry]\nName=Q\n") : name.toUtf8());
        QDir().mkpath(host("Users/anna/Desktop"));
        shell.libraryEntry = [this](const QString&, const QString&, int* s) {
            *s = status;
            return libraryLoads;
        };
    }
    QString host(const QString& relative) const { return drive.root() + QLatin1Char('/') + relative; }

    InstallResult run(const QString& target = QStringLiteral("C:\\Program Files\\Quillmere\\")) {
        return Installation(drive.fs, shell, QStringLiteral("C:\\dist\\"), desktopFolder).run(target);
    }

    /// Where the shipped files land, in copying order.
    QStringList destinations() const {
        const QString t = host(QStringLiteral("Program Files/Quillmere/"));
        return {t + shipped::programFile(),
                t + shipped::vocER(),
                t + shipped::vocRE(),
                host(QStringLiteral(".local/lib/")) + shipped::runtimeFile(),
                host(QStringLiteral("Users/anna/Desktop/")) + shipped::shortcutFile(),
                t + shipped::iconFile(),
                host(QStringLiteral(".local/share/applications/")) + shipped::menuEntryFile()};
    }

    bool libraryLoads = true;
    int status = 0;
};

struct OutcomeCase {
    const char* name;
    std::function<void(CoreRig&)> arrange;
    QString target;  // null: the designed default
    InstallOutcome outcome;
    QString message;
    int copied;  // how many destinations, in copying order, hold their file
    bool registers;
};

// The row's name, where a failure or the test list shows the row.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class InstallOutcomes : public ::testing::TestWithParam<OutcomeCase> {
protected:
    void SetUp() override {
        // The freedesktop folders are the defaults below drive C here.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
};

TEST_P(InstallOutcomes, TellsHowItWent) {
    const OutcomeCase& c = GetParam();
    CoreRig rig;
    c.arrange(rig);
    const InstallResult r = c.target.isNull() ? rig.run() : rig.run(c.target);

    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.message, c.message);
    const QStringList to = rig.destinations();
    for (int i = 0; i < int(to.size()); ++i)
        EXPECT_EQ(QFileInfo(to[i]).isFile(), i < c.copied) << qPrintable(to[i]);
    EXPECT_EQ(rig.shell.libraryCalls.size(), c.registers ? 1 : 0);
    // The core only reports: the page shows the message and ends or not.
    EXPECT_TRUE(rig.shell.messages.empty());
    EXPECT_EQ(rig.shell.endCalls, 0);
}

const QString kInstalled = QStringLiteral(
    "Программа успешно установлена!\n\nПрограмма: «C:\\Program Files\\Quillmere\\Quillmere4.3».\nЯрлык на "
    "рабочем столе: «C:\\Users\\anna\\Desktop\\Quillmere 4.3.desktop».\nЯрлык в меню программ: "
    "«C:\\.local\\share\\applications\\org.quillmere.Quillmere.desktop».");

INSTANTIATE_TEST_SUITE_P(
    SetupCore, InstallOutcomes,
    ::testing::Values(
        OutcomeCase{"Installed", [](CoreRig&) {}, QString(), InstallOutcome::Installed, kInstalled, 7, true},
        OutcomeCase{"TargetOnUnmappedDrive", [](CoreRig&) {}, QStringLiteral("Q:\\Quillmere\\"),
                    InstallOutcome::CannotMakeFolder, QStringLiteral("Не удалось создать папку «Q:\\Quillmere\\»."), 0,
                    false},
        OutcomeCase{"SystemFolderBlockedByAFile",
                    [](CoreRig& r) {
                        r.drive.write(r.host(QStringLiteral("notes.txt")), "notes");
                        r.drive.fs.setSystemFolder(QStringLiteral("C:\\notes.txt\\lib"));
                    },
                    QString(), InstallOutcome::CannotMakeFolder,
                    QStringLiteral("Не удалось создать папку «C:\\notes.txt\\lib».\nНе удалось создать папку "
                                   "«C:\\notes.txt»: уже существует"),
                    0, false},
        OutcomeCase{"SourceMissing", [](CoreRig& r) { QFile::remove(r.drive.programFile(shipped::vocRE())); },
                    QString(), InstallOutcome::ReadError,
                    QStringLiteral("Ошибка чтения!\n\nНе удалось открыть файл «C:\\dist\\vocR-E»: файл или папка "
                                   "не найдены"),
                    2, false},
        OutcomeCase{"DestinationCannotBeWritten",
                    [](CoreRig& r) {
                        // A folder where the dictionary should land.
                        QDir().mkpath(r.host(QStringLiteral("Program Files/Quillmere/")) + shipped::vocER());
                    },
                    QString(), InstallOutcome::ReadError,
                    QStringLiteral("Ошибка чтения!\n\nНе удалось записать файл «C:\\Program "
                                   "Files\\Quillmere\\vocE-R»: это папка, а не файл"),
                    1, false},
        OutcomeCase{"DiskFull",
                    [](CoreRig& r) {
                        r.drive.disk->fail(ScriptedDisk::Call::Write,
                                           r.host(QStringLiteral("Program Files/Quillmere/")) + shipped::vocRE(),
                                           ENOSPC);
                    },
                    QString(), InstallOutcome::ReadError,
                    QStringLiteral("Ошибка чтения!\n\nНе удалось записать файл «C:\\Program "
                                   "Files\\Quillmere\\vocR-E»: на диске нет места"),
                    2, false},
        OutcomeCase{"DiskFullForTheTargetFolder",
                    [](CoreRig& r) {
                        r.drive.disk->fail(ScriptedDisk::Call::Mkdir, r.host(QStringLiteral("Program Files")), ENOSPC);
                    },
                    QString(), InstallOutcome::CannotMakeFolder,
                    QStringLiteral("Не удалось создать папку «C:\\Program Files\\Quillmere\\».\nНе удалось создать "
                                   "папку «C:\\Program Files»: на диске нет места"),
                    0, false},
        OutcomeCase{"NoLibrary", [](CoreRig& r) { r.libraryLoads = false; }, QString(), InstallOutcome::NoLibrary,
                    QStringLiteral("Файл ") + shipped::runtimeFile() + QStringLiteral(" не найден!"), 7, true},
        OutcomeCase{"Refused", [](CoreRig& r) { r.status = 5; }, QString(), InstallOutcome::Refused,
                    QStringLiteral("Операция регистрации не выполнена!"), 7, true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

}  // namespace

TEST(PlantedLinks, AreReplacedNeverWrittenThrough) {
    // Links planted where Setup puts its files, each pointing at a file of
    // the user's: every one is replaced by the installed file, and the
    // user's files keep their bytes and stay not executable.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    CoreRig rig;
    const QStringList to = rig.destinations();
    QDir().mkpath(QFileInfo(to[0]).absolutePath());
    QDir().mkpath(QFileInfo(to[6]).absolutePath());
    QDir().mkpath(rig.host(QStringLiteral("victim")));
    QStringList victims;
    for (int i : {0, 1, 4, 6}) {  // the program, vocE-R, the desktop launcher, the menu entry
        const QString victim = rig.host(QStringLiteral("victim/file%1").arg(i));
        rig.drive.write(victim, "the user's own");
        QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QFile::link(victim, to[i])) << qPrintable(to[i]);
        victims.append(victim);
    }
    // The shipped program may be executed; a copy written through a link
    // gave its permissions to the user's file.
    QFile::setPermissions(rig.drive.programFile(shipped::programFile()),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const InstallResult r = rig.run();
    EXPECT_EQ(r.outcome, InstallOutcome::Installed) << qPrintable(r.message);
    for (const QString& victim : victims) {
        EXPECT_EQ(rig.drive.read(victim), QByteArray("the user's own")) << qPrintable(victim);
        EXPECT_FALSE(QFileInfo(victim).isExecutable()) << qPrintable(victim);
    }
    for (int i : {0, 1, 4, 6}) {
        const QFileInfo placed(to[i]);
        EXPECT_FALSE(placed.isSymLink()) << qPrintable(to[i]);
        EXPECT_TRUE(placed.isFile()) << qPrintable(to[i]);
    }
    EXPECT_EQ(rig.drive.read(to[1]), shipped::vocER().toUtf8());
    EXPECT_TRUE(rig.drive.read(to[6]).contains("Exec="));
}

TEST(InstalledFolder, IsTheFolderOfTheProgramTheMenuEntryStarts) {
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    CoreRig rig;
    EXPECT_EQ(installedFolder(rig.drive.fs), QString());  // nothing installed yet
    ASSERT_EQ(rig.run(QStringLiteral("C:\\Мои программы\\Quillmere")).outcome, InstallOutcome::Installed);
    EXPECT_EQ(installedFolder(rig.drive.fs), QStringLiteral("C:\\Мои программы\\Quillmere"));
    // The program removed by hand: no installation to offer.
    QFile::remove(rig.host(QStringLiteral("Мои программы/Quillmere/")) + shipped::programFile());
    EXPECT_EQ(installedFolder(rig.drive.fs), QString());
}

TEST(MenuEntry, OneOfEarlierVersionsForTheSameProgramGoes) {
    // Earlier versions placed the menu entry as quillmere.desktop: replaced
    // by the new entry when it starts the same program, kept otherwise.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    CoreRig rig;
    const QString menu = rig.host(QStringLiteral(".local/share/applications/"));
    const QString program = rig.host(QStringLiteral("Program Files/Quillmere/")) + shipped::programFile();
    const QString old = menu + shipped::oldMenuEntryFile();
    rig.drive.write(old, "[Desktop Entry]\nName=Q\nTryExec=" + program.toUtf8() + "\n");
    ASSERT_EQ(rig.run().outcome, InstallOutcome::Installed);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(menu + shipped::menuEntryFile()));

    rig.drive.write(old, "[Desktop Entry]\nName=Mine\nTryExec=/usr/bin/other\n");
    ASSERT_EQ(rig.run().outcome, InstallOutcome::Installed);
    EXPECT_EQ(rig.drive.read(old), QByteArray("[Desktop Entry]\nName=Mine\nTryExec=/usr/bin/other\n"));
}
