// quillmere-cli translate, run as a process against a small program folder.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/dictionary/DictFixture.h"
#include "tests/support/CliRun.h"

namespace quill::test {
namespace {

class CliTranslateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        write("vocE-R",
              vocBytes({"bank I\tn берег", "bank II\tn банк", "banker\tn банкир", "cat\tn кошка", "city\tn\tгород"}));
        write("vocR-E", vocBytes({"дом\tn house"}));
    }
    void write(const char* name, const QByteArray& bytes) const {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    /// Names, sizes and times of everything in the folder.
    QStringList snapshot() const {
        QStringList out;
        for (const QFileInfo& i :
             QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            out << QStringLiteral("%1 %2 %3").arg(i.fileName()).arg(i.size()).arg(i.lastModified().toMSecsSinceEpoch());
        return out;
    }
    CliRun translate(const QStringList& words) const {
        return runCli(QStringList{QStringLiteral("translate"), QStringLiteral("--dir"), dir.path()} + words);
    }

    QTemporaryDir dir;
};

TEST_F(CliTranslateTest, OneJsonLinePerWordAndNothingWritten) {
    const QStringList before = snapshot();
    const CliRun r = translate({"bank", "Cities", "дом", "qwerty", " - "});
    EXPECT_EQ(r.exitCode, 0) << r.errors().toStdString();
    const QList<QByteArray> expected = {
        R"({"input":"bank","shown":true,"text":"I n берег; \r\nII n банк","found":true,"completions":["bank","banker"]})",
        R"({"input":"Cities","shown":true,"text":"n город","found":true,"completions":[]})",
        R"({"input":"дом","shown":true,"text":"n house","found":true,"completions":["дом"]})",
        R"({"input":"qwerty","shown":true,"text":"Нет перевода","found":false,"completions":[]})",
        R"({"input":" - ","shown":false,"text":"","found":false,"completions":[]})",
    };
    EXPECT_EQ(r.lines(), expected);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("options"))));
}

// --english: a form's text headed by the form and its base, a word trimmed of
// punctuation, and "suggestions" after the usual members for a misspelling;
// the quick path hands the option to the full companion.
TEST_F(CliTranslateTest, EnglishRulesAddSuggestionsAndKeepTheMembers) {
    write("vocE-R", vocBytes({"cat\tn кошка", "receive\tv получать", "relieve\tv облегчать"}));
    const CliRun r = translate({"--english", "cats", "recieve", "Cat,"});
    EXPECT_EQ(r.exitCode, 0) << r.errors().toStdString();
    const QList<QByteArray> expected = {
        R"({"input":"cats","shown":true,"text":"cats → cat\r\nn кошка","found":true,"completions":[]})",
        R"({"input":"recieve","shown":true,"text":"Нет перевода\r\nВозможно: receive, relieve","found":false,)"
        R"("completions":[],"suggestions":["receive","relieve"]})",
        R"({"input":"Cat,","shown":true,"text":"n кошка","found":true,"completions":["cat"]})",
    };
    EXPECT_EQ(r.lines(), expected);
    // Without the option: as always.
    EXPECT_EQ(
        translate({"recieve"}).lines(),
        QList<QByteArray>{R"({"input":"recieve","shown":true,"text":"Нет перевода","found":false,"completions":[]})"});
}

TEST_F(CliTranslateTest, TheOptionsFileChoosesTheDictionaries) {
    write("options", QByteArray::fromHex("0A070902"));
    QFile::remove(dir.filePath(QStringLiteral("vocR-E")));  // not needed for E-R
    const QStringList before = snapshot();
    const CliRun r = translate({"ca", "дом"});
    EXPECT_EQ(r.exitCode, 0) << r.errors().toStdString();
    const QList<QByteArray> expected = {
        R"({"input":"ca","shown":true,"text":"Нет перевода","found":false,"completions":["cat"]})",
        R"({"input":"дом","shown":false,"text":"","found":false,"completions":[]})",
    };
    EXPECT_EQ(r.lines(), expected);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CliTranslateTest, ExitCodes) {
    const struct {
        QStringList args;
        int code;
        const char* inErrors;
    } cases[] = {
        {{}, 2, "quillmere-cli: "},
        {{"frobnicate"}, 2, "quillmere-cli: "},
        {{"translate", "cat", "--dir"}, 2, "quillmere-cli: "},
        {{"translate", "--dir", dir.path()}, 0, ""},  // no word: standard input, here empty
        {{"translate", "--dir", dir.filePath("missing"), "cat"}, 1, "missing"},
        {{"translate", "--dir", dir.filePath("vocE-R"), "cat"}, 1, "vocE-R"},  // a file, not a folder
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.lines().isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.errors().contains(QString::fromUtf8(c.inErrors))) << r.errors().toStdString();
    }
}

TEST_F(CliTranslateTest, AMissingDictionaryFailsWithoutCreatingIt) {
    QFile::remove(dir.filePath(QStringLiteral("vocR-E")));
    const QStringList before = snapshot();
    const CliRun r = translate({"cat"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.lines().isEmpty());
    EXPECT_TRUE(r.errors().contains(QStringLiteral("vocR-E"))) << r.errors().toStdString();
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace quill::test
