// Where the dictionaries and the user's own files are found: beside a
// writable program folder as always, else the share folder and the user's
// data folder, and every reader and writer of those files follows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "../platform/QtPrinters.h"
#include "dictionary/Translation.h"
#include "frequency/WordCount.h"
#include "platform/DataFolders.h"
#include "settings/Bgn.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::TempDrive;

// Both folders are bin when bin is writable and holds the dictionaries. Otherwise dictionaries
// come from share when present, else bin. User files stay in a writable bin only when no share
// exists; otherwise they go to the data folder. For example, writable bin without dictionaries but
// with share gives share and data.
TEST(DataFolders, TheRuleOnEveryLayout) {
    const std::string bin = "/opt/q/bin";
    const std::string share = "/opt/q/share/quillmere";
    const std::string data = "/home/u/.local/share/quillmere";
    const struct {
        const char* name;
        bool writable, beside, shared;
        std::string dictionaries, user;
    } cases[] = {
        {"own writable folder (Setup, build tree)", true, true, true, bin, bin},
        {"own folder, not writable (shared install)", false, true, false, bin, data},
        {"system package: bin and share", false, false, true, share, data},
        {"user's ~/.local/bin with share beside: a bin folder is no place for options", true, false, true, share, data},
        {"no dictionary anywhere, writable", true, false, false, bin, bin},
        {"no dictionary anywhere, not writable", false, false, false, bin, data},
    };
    for (const auto& c : cases) {
        // XDG_DATA_HOME is empty here, so the data folder is derived from the home "/home/u" as
        // .local/share/quillmere.
        const DataFolderInputs f{bin, c.writable, c.beside, c.shared, std::string(), "/home/u"};
        const DataFolderPaths got = dataFolderRule(f);
        EXPECT_EQ(got.dictionaries, c.dictionaries) << c.name;
        EXPECT_EQ(got.user, c.user) << c.name;
    }
    // XDG_DATA_HOME counts only as an absolute path (a Qt resource path
    // such as ":x" is no folder of the user's).
    EXPECT_EQ(userFolderOf("/srv/d/", "/home/u"), "/srv/d/quillmere");
    EXPECT_EQ(userFolderOf("rel/d", "/home/u"), data);
    EXPECT_EQ(userFolderOf(":d", "/home/u"), data);
    EXPECT_EQ(userFolderOf("", "/home/u"), data);
    EXPECT_EQ(shareFolderOf("/usr/bin"), "/usr/share/quillmere");
}

// Separators and "." are collapsed, and ".." is resolved where possible. A ".." that cannot be
// resolved is kept, a relative path that empties becomes ".", and names merely starting with dots
// stay. Each case is also checked against QDir::cleanPath itself.
TEST(DataFolders, PathsCleanAsQtCleansThem) {
    const struct {
        const char* path;
        const char* clean;
    } cases[] = {
        {"/a/b/", "/a/b"}, {"//a//./b", "/a/b"},       {"/a/b/../c", "/a/c"}, {"/..", "/.."}, {"/../a", "/../a"},
        {"/", "/"},        {"a/../..", ".."},          {"./a", "a"},          {"a/..", "."},  {"", ""},
        {"/a/b/..", "/a"}, {"/a/.b/..c", "/a/.b/..c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanFolderPath(c.path), c.clean) << c.path;
        // The module's paths read as they did when Qt cleaned them.
        EXPECT_EQ(cleanFolderPath(c.path), QDir::cleanPath(QString::fromUtf8(c.path)).toStdString()) << c.path;
    }
}

// A temporary drive laid out as an installed package: C:\usr\bin holds the
// program, C:\usr\share\quillmere the dictionaries, and $XDG_DATA_HOME is
// C:\data.
class PackageLayout : public ::testing::Test {
protected:
    void SetUp() override {
        savedXdg_ = qgetenv("XDG_DATA_HOME");
        hadXdg_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", drive.host(QStringLiteral("C:\\data")).toUtf8());
        QDir().mkpath(drive.host(QStringLiteral("C:\\usr\\bin")));
        drive.fs.setProgramFolder(QStringLiteral("C:\\usr\\bin"));
        drive.write(drive.host(QStringLiteral("C:\\usr\\share\\quillmere\\vocE-R")), "cat\tn cat-e\r\n");
        drive.write(drive.host(QStringLiteral("C:\\usr\\share\\quillmere\\vocR-E")), "\xEA\xEE\xF2\tn cat\r\n");
    }
    // Presence is tracked separately because qgetenv gives an empty value both for unset and for
    // empty. Restoring an empty value would not undo setting it.
    void TearDown() override {
        if (hadXdg_)
            qputenv("XDG_DATA_HOME", savedXdg_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    bool exists(const char* windowsPath) const { return QFileInfo::exists(drive.host(QString::fromUtf8(windowsPath))); }

    TempDrive drive{QStringLiteral("C:\\Quillmere")};

private:
    QByteArray savedXdg_;
    bool hadXdg_ = false;
};

TEST_F(PackageLayout, DictionariesFromShareAndTheUsersFilesFromTheDataFolder) {
    settleDataFolders(drive.fs, true);
    EXPECT_EQ(drive.fs.dictionaryFolder(), QStringLiteral("C:\\usr\\share\\quillmere"));
    EXPECT_EQ(drive.fs.userFolder(), QStringLiteral("C:\\data\\quillmere"));
    EXPECT_EQ(drive.fs.programFolder(), QStringLiteral("C:\\usr\\bin"));
    EXPECT_TRUE(exists("C:\\data\\quillmere"));

    Translation t(drive.fs);
    EXPECT_EQ(t.LoadVocabularies(1), QStringList());
    EXPECT_EQ(t.FindTranslation(QStringLiteral("cat")), QStringLiteral("n cat-e"));

    Bgn bgn(drive.fs);
    ASSERT_TRUE(bgn.readOptions());
    bgn.Options.TextBoxFontSize = 12;
    ASSERT_TRUE(bgn.writeOptions());
    // The four expected bytes start with 0x0C, the 12 just set.
    EXPECT_EQ(drive.read(drive.host(QStringLiteral("C:\\data\\quillmere\\options"))), QByteArray::fromHex("0C000000"));

    wordCount words(drive.fs);
    ASSERT_TRUE(words.LoadKnownWords());
    ASSERT_TRUE(words.MarkKnown({QStringLiteral("cat")}));
    EXPECT_EQ(drive.read(drive.host(QStringLiteral("C:\\data\\quillmere\\known"))), QByteArray("cat "));

    // Nothing lands beside the program.
    EXPECT_EQ(QDir(drive.host(QStringLiteral("C:\\usr\\bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

// With false, no user folder is created. The missing vocR-E is reported with the share folder,
// where it was sought. A folder at the known path makes that file unreadable, and the error names
// its full path in the data folder.
TEST_F(PackageLayout, MessagesNameTheFolderActuallyUsed) {
    QFile::remove(drive.host(QStringLiteral("C:\\usr\\share\\quillmere\\vocR-E")));
    settleDataFolders(drive.fs, false);
    EXPECT_FALSE(exists("C:\\data\\quillmere"));  // read-only use creates nothing

    Translation t(drive.fs);
    const QStringList problems = t.LoadVocabularies(1);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("vocR-E")) &&
                problems[0].contains(QStringLiteral("C:\\usr\\share\\quillmere")))
        << problems[0].toStdString();

    // A known file that cannot be read: the message names it where it is.
    QDir().mkpath(drive.host(QStringLiteral("C:\\data\\quillmere\\known")));
    wordCount words(drive.fs);
    const Outcome marked = words.MarkKnown({QStringLiteral("cat")});
    const QString error = marked.message();
    EXPECT_FALSE(marked);
    EXPECT_TRUE(error.contains(QStringLiteral("C:\\data\\quillmere\\known"))) << error.toStdString();
}

// A vocE-R beside the writable bin moves both folders to bin, although share also has
// dictionaries. Options and the dog translation then come from bin, and no data folder is made.
TEST_F(PackageLayout, AWritableProgramFolderWithItsDictionariesKeepsEverything) {
    drive.write(drive.host(QStringLiteral("C:\\usr\\bin\\vocE-R")), "dog\tn dog-e\r\n");
    settleDataFolders(drive.fs, true);
    EXPECT_EQ(drive.fs.dictionaryFolder(), QStringLiteral("C:\\usr\\bin"));
    EXPECT_EQ(drive.fs.userFolder(), QStringLiteral("C:\\usr\\bin"));
    EXPECT_FALSE(exists("C:\\data\\quillmere"));

    Bgn bgn(drive.fs);
    ASSERT_TRUE(bgn.readOptions());
    EXPECT_TRUE(exists("C:\\usr\\bin\\options"));
    Translation t(drive.fs);
    t.LoadVocabularies(2);
    EXPECT_EQ(t.FindTranslation(QStringLiteral("dog")), QStringLiteral("n dog-e"));
}

}  // namespace
}  // namespace quill
