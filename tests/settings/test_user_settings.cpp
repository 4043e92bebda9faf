// The user's settings file beside "options": values survive a restart,
// remembered folders, and a damaged or unwritable file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "../platform/QtPrinters.h"
#include "settings/UserSettings.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::TempDrive;

TEST(UserSettings, ValuesAndFoldersSurviveARestartBesideTheOptions) {
    TempDrive d;
    d.fs.setUserFolder(QStringLiteral("C:\\data"));
    QDir().mkpath(d.host(QStringLiteral("C:\\data")));
    QDir().mkpath(d.host(QStringLiteral("C:\\Книги\\2024")));
    {
        UserSettings s(d.fs);
        EXPECT_EQ(s.path(), QStringLiteral("C:\\data\\settings.ini"));
        EXPECT_TRUE(s.boolValue(QStringLiteral("english/rules"), true));  // nothing stored: the fallback
        EXPECT_FALSE(s.englishRules());  // the switch is off until the user turns it on
        EXPECT_TRUE(s.lastFolder(FolderPurpose::Analysis).isEmpty());
        EXPECT_TRUE(s.setBool(QStringLiteral("english/rules"), false));
        EXPECT_TRUE(s.setLastFolder(FolderPurpose::Analysis, QStringLiteral("C:\\Книги\\2024")));
        EXPECT_TRUE(s.setLastFolder(FolderPurpose::StudyCards, QStringLiteral("C:\\data")));
        // Written at once, not when the store goes.
        EXPECT_TRUE(QFileInfo::exists(d.host(QStringLiteral("C:\\data\\settings.ini"))));
    }
    UserSettings again(d.fs);
    EXPECT_FALSE(again.boolValue(QStringLiteral("english/rules"), true));
    EXPECT_TRUE(again.setEnglishRules(true));
    EXPECT_TRUE(UserSettings(d.fs).englishRules());
    EXPECT_EQ(again.lastFolder(FolderPurpose::Analysis), QStringLiteral("C:\\Книги\\2024"));
    EXPECT_EQ(again.lastFolder(FolderPurpose::StudyCards), QStringLiteral("C:\\data"));
    EXPECT_TRUE(again.lastFolder(FolderPurpose::KnownList).isEmpty());  // each purpose its own
    EXPECT_FALSE(QFileInfo::exists(d.programFile(QStringLiteral("settings.ini"))));

    // A folder that is gone is not offered.
    QDir(d.host(QStringLiteral("C:\\Книги\\2024"))).removeRecursively();
    EXPECT_TRUE(UserSettings(d.fs).lastFolder(FolderPurpose::Analysis).isEmpty());
}

TEST(UserSettings, ADamagedOrUnwritableFileGivesFallbacksAndAMessage) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("settings.ini"), "\xFF\xFE[folders\nanalysis=\x01relative\\path\n=\n");
    UserSettings s(d.fs);
    EXPECT_TRUE(s.lastFolder(FolderPurpose::Analysis).isEmpty());
    EXPECT_TRUE(s.boolValue(QStringLiteral("english/rules"), true));

    d.writeProgramFile(QStringLiteral("settings.ini"), "[english]\nrules=perhaps\n");
    EXPECT_FALSE(UserSettings(d.fs).boolValue(QStringLiteral("english/rules"), false));

    // A folder where the file should be: nothing can be written, whoever runs the tests.
    QFile::remove(d.programFile(QStringLiteral("settings.ini")));
    QDir().mkpath(d.programFile(QStringLiteral("settings.ini")));
    UserSettings locked(d.fs);
    const Outcome written = locked.setBool(QStringLiteral("english/rules"), true);
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.message().contains(QStringLiteral("settings.ini"))) << written.message().toStdString();
    EXPECT_TRUE(locked.boolValue(QStringLiteral("english/rules"), false));  // kept for this run
}

}  // namespace
}  // namespace quill
