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

const QString kInstalled = QStringLiteral("Программа успешно установлена!");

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
                    QStringLiteral("Не удалось создать папку «C:\\notes.txt\\lib»."), 0, false},
        OutcomeCase{"SourceMissing", [](CoreRig& r) { QFile::remove(r.drive.programFile(shipped::vocRE())); },
                    QString(), InstallOutcome::ReadError, QStringLiteral("Ошибка чтения!"), 2, false},
        OutcomeCase{"DestinationCannotBeWritten",
                    [](CoreRig& r) {
                        // A folder where the dictionary should land.
                        QDir().mkpath(r.host(QStringLiteral("Program Files/Quillmere/")) + shipped::vocER());
                    },
                    QString(), InstallOutcome::ReadError, QStringLiteral("Ошибка чтения!"), 1, false},
        OutcomeCase{"NoLibrary", [](CoreRig& r) { r.libraryLoads = false; }, QString(), InstallOutcome::NoLibrary,
                    QStringLiteral("Файл ") + shipped::runtimeFile() + QStringLiteral(" не найден!"), 7, true},
        OutcomeCase{"Refused", [](CoreRig& r) { r.status = 5; }, QString(), InstallOutcome::Refused,
                    QStringLiteral("Операция регистрации не выполнена!"), 7, true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

}  // namespace
