// The options file: reading, defaults, the load mode and writing back.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "../platform/QtPrinters.h"
#include "dictionary/Translation.h"
#include "settings/Bgn.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::TempDrive;

struct Settled {
    int text, label, button, code;
    const char* mode;
};

TEST(Options, FileContentsGiveSizesAndLoadMode) {
    const struct {
        const char* name;
        QByteArray bytes;
        Settled expected;
    } cases[] = {
        {"empty", QByteArray(), {8, 8, 8, 1, "Both"}},
        {"0A 07 09 02", QByteArray::fromHex("0A070902"), {10, 7, 9, 2, "E-R"}},
        {"00 00 00 03", QByteArray::fromHex("00000003"), {8, 8, 8, 3, "R-E"}},
        {"0C 09", QByteArray::fromHex("0C09"), {12, 9, 8, 1, "Both"}},
        {"fourth byte 0", QByteArray::fromHex("0B0B0B00"), {11, 11, 11, 1, "Both"}},
        {"six bytes", QByteArray::fromHex("FF010203AABB"), {255, 1, 2, 3, "R-E"}},
        {"damaged code", QByteArray::fromHex("08080807"), {8, 8, 8, 1, "Both"}},
        {"code 255", QByteArray::fromHex("000000FF"), {8, 8, 8, 1, "Both"}},
    };
    for (const auto& c : cases) {
        TempDrive d;
        d.writeProgramFile(QStringLiteral("options"), c.bytes);
        Bgn bgn(d.fs);
        ASSERT_TRUE(bgn.readOptions()) << c.name;
        bgn.settleDefaults();
        EXPECT_EQ(bgn.Options.TextBoxFontSize, c.expected.text) << c.name;
        EXPECT_EQ(bgn.Options.LabelFontSize, c.expected.label) << c.name;
        EXPECT_EQ(bgn.Options.ButtonFontSize, c.expected.button) << c.name;
        EXPECT_EQ(bgn.Options.LoadModeCode, c.expected.code) << c.name;
        EXPECT_EQ(bgn.LoadMode, QString::fromUtf8(c.expected.mode)) << c.name;
        // Defaults live in memory only.
        EXPECT_EQ(d.readProgramFile(QStringLiteral("options")), c.bytes) << c.name;
    }
}

TEST(Options, AMissingFileIsCreatedEmptyAndBothDictionariesLoad) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("vocE-R"), "cat\tn koshka\r\n");
    d.writeProgramFile(QStringLiteral("vocR-E"), "\xE4\xEE\xEC\tn house\r\n");
    Bgn bgn(d.fs);
    ASSERT_TRUE(bgn.readOptions());
    EXPECT_TRUE(QFileInfo(d.programFile(QStringLiteral("options"))).isFile());
    EXPECT_EQ(QFileInfo(d.programFile(QStringLiteral("options"))).size(), 0);
    bgn.settleDefaults();

    Translation t(d.fs);
    EXPECT_TRUE(t.LoadVocabularies(bgn.Options.LoadModeCode).isEmpty());
    EXPECT_EQ(t.VocTop, 1);
    EXPECT_EQ(t.GetEntryKey(0), QStringLiteral("cat"));
    EXPECT_EQ(t.GetEntryKey(1), QStringLiteral("дом"));
}

TEST(Options, TheCodeChoosesTheDictionaries) {
    for (const auto& [bytes, keys] : std::vector<std::pair<QByteArray, QStringList>>{
             {QByteArray::fromHex("0A070902"), {QStringLiteral("cat")}},
             {QByteArray::fromHex("00000003"), {QStringLiteral("дом")}},
             {QByteArray::fromHex("00000009"), {QStringLiteral("cat"), QStringLiteral("дом")}}}) {
        TempDrive d;
        d.writeProgramFile(QStringLiteral("options"), bytes);
        d.writeProgramFile(QStringLiteral("vocE-R"), "cat\tn koshka\r\n");
        d.writeProgramFile(QStringLiteral("vocR-E"), "\xE4\xEE\xEC\tn house\r\n");
        Bgn bgn(d.fs);
        ASSERT_TRUE(bgn.readOptions());
        bgn.settleDefaults();
        Translation t(d.fs);
        t.LoadVocabularies(bgn.Options.LoadModeCode);
        QStringList loaded;
        for (int i = 0; i <= t.VocTop; ++i)
            loaded << t.GetEntryKey(i);
        EXPECT_EQ(loaded, keys) << bytes.toHex().constData();
    }
}

TEST(Options, WritingKeepsBytesAfterTheFourth) {
    TempDrive d;
    d.writeProgramFile(QStringLiteral("options"), QByteArray::fromHex("0102030405AA"));
    Bgn bgn(d.fs);
    ASSERT_TRUE(bgn.readOptions());
    bgn.Options = {14, 12, 10, 2};
    ASSERT_TRUE(bgn.writeOptions());
    EXPECT_EQ(d.readProgramFile(QStringLiteral("options")), QByteArray::fromHex("0E0C0A0205AA"));

    d.writeProgramFile(QStringLiteral("options"), QByteArray::fromHex("0C09"));
    ASSERT_TRUE(bgn.writeOptions());
    EXPECT_EQ(d.readProgramFile(QStringLiteral("options")), QByteArray::fromHex("0E0C0A02"));

    QFile::remove(d.programFile(QStringLiteral("options")));
    ASSERT_TRUE(bgn.writeOptions());
    EXPECT_EQ(d.readProgramFile(QStringLiteral("options")), QByteArray::fromHex("0E0C0A02"));

    Bgn again(d.fs);
    ASSERT_TRUE(again.readOptions());
    again.settleDefaults();
    EXPECT_EQ(again.Options.TextBoxFontSize, 14);
    EXPECT_EQ(again.LoadMode, QStringLiteral("E-R"));
}

TEST(Options, AFileThatCanBeNeitherOpenedNorCreatedIsReported) {
    TempDrive d(QStringLiteral("C:\\Quillmere"));
    d.fs.setProgramFolder(QStringLiteral("C:\\Gone"));  // no such folder
    Bgn bgn(d.fs);
    const Outcome read = bgn.readOptions();
    QString error = read.message();
    EXPECT_FALSE(read);
    EXPECT_TRUE(error.contains(QStringLiteral("options"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Не удалось"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(d.host(QStringLiteral("C:\\Gone"))));
    // The program then goes on with the defaults.
    bgn.settleDefaults();
    EXPECT_EQ(bgn.Options.TextBoxFontSize, 8);
    EXPECT_EQ(bgn.LoadMode, QStringLiteral("Both"));

    const Outcome written = bgn.writeOptions();
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.message().isEmpty());
}

// The load mode texts themselves are checked through the file's bytes above.
TEST(Options, PathIsInTheUserFolder) {
    TempDrive d(QStringLiteral("C:\\"));
    EXPECT_EQ(Bgn(d.fs).optionsPath(), QStringLiteral("C:\\options"));  // one "\" at a root
    d.fs.setUserFolder(QStringLiteral("C:\\Data"));
    EXPECT_EQ(Bgn(d.fs).optionsPath(), QStringLiteral("C:\\Data\\options"));
}

}  // namespace
}  // namespace quill
