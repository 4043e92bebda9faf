// The dictionaries built from the installed mueller7-dict: loaded through the
// program's loader, every headword of each file found, and a few real words
// read as the suffix rules need them.
#include <QFileInfo>

#include "dictionary/Normalize.h"
#include "dictionary/Translation.h"
#include "platform/Codepage1251.h"
#include "tests/support/TempDrive.h"
#include "tests/tools/VocbuildFixture.h"
#include "tools/vocbuild/VocBuild.h"

namespace quill::test {
namespace {

using namespace quill::vocbuild;

// Folder of the installed dictd source, fixed when the tests are built.
const QString kSource = QStringLiteral(QUILL_DICT_SOURCE_DIR);

class Mueller : public ::testing::Test {
protected:
    // Builds once for every test of the suite. When the index file is absent it returns with
    // drive_ still null, which SetUp turns into a skip. result_ is filled only when the build
    // succeeds, while built_ and error_ keep the outcome for SetUp to report.
    static void SetUpTestSuite() {
        if (!QFileInfo::exists(kSource + QStringLiteral("/mueller7.index")))
            return;
        drive_ = new TempDrive;
        result_ = new BuildResult;
        const Result<BuildResult> built = buildDictionaries(kSource, drive_->host(drive_->fs.programFolder()));
        built_ = built.ok();
        error_ = built.message();
        if (built)
            *result_ = *built;
    }
    // Frees what SetUpTestSuite made and nulls the pointers; deleting a null pointer does nothing,
    // so a skipped suite also tears down.
    static void TearDownTestSuite() {
        delete drive_;
        delete result_;
        drive_ = nullptr;
        result_ = nullptr;
    }
    // Skips every test when no source was found, and fails each one with the build's message when
    // the build itself failed.
    void SetUp() override {
        if (!drive_)
            GTEST_SKIP() << "mueller7-dict is not installed (" << kSource.toStdString()
                         << "/mueller7.index not found); install it with apt-get install mueller7-dict";
        ASSERT_TRUE(built_) << error_.toStdString();
    }

    // Every line's key, as the loader cuts it, is found in `t`.
    static void expectEveryHeadwordFound(Translation& t, const QByteArray& file, const char* name) {
        // Splits the code page 1251 file at CR-LF; more than 1000 lines are required, or the file
        // cannot be the full dictionary.
        const QStringList lines = cp1251ToText(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_GT(lines.size(), 1000) << name;
        int missing = 0;
        for (const QString& line : lines) {
            qsizetype sep = 0;
            // The scan also stops at the line's end, for a line holding neither a Tab nor a
            // capital I.
            while (sep < line.size() && line[sep] != u'\t' && line[sep] != u'I')
                ++sep;
            t.FindTranslation(NormalizeKey(LowerLatin(line.left(sep).trimmed())));
            // Only the first five missing keys are reported one by one; the total is checked after
            // the loop.
            if (!t.LookupFound && ++missing <= 5)
                ADD_FAILURE() << name << ": not found: " << line.left(60).toStdString();
        }
        EXPECT_EQ(missing, 0) << name;
    }

    // Shared by all tests of the suite and owned from SetUpTestSuite to TearDownTestSuite.
    static TempDrive* drive_;
    static BuildResult* result_;
    static bool built_;
    static QString error_;
};

TempDrive* Mueller::drive_ = nullptr;
BuildResult* Mueller::result_ = nullptr;
bool Mueller::built_ = false;
QString Mueller::error_;

// Each file alone and both together, as the load mode codes 2, 3 and 1 load
// them; the report accounts for every article of the source.
TEST_F(Mueller, EveryHeadwordIsFound) {
    const QByteArray english = drive_->readProgramFile("vocE-R");
    const QByteArray russian = drive_->readProgramFile("vocR-E");
    {
        // Each block uses a fresh Translation, so its lookups see only what that load mode loaded.
        Translation t(drive_->fs);
        ASSERT_TRUE(t.LoadVocabularies(2).isEmpty());
        expectEveryHeadwordFound(t, english, "vocE-R");
    }
    {
        Translation t(drive_->fs);
        ASSERT_TRUE(t.LoadVocabularies(3).isEmpty());
        expectEveryHeadwordFound(t, russian, "vocR-E");
    }
    Translation t(drive_->fs);
    ASSERT_TRUE(t.LoadVocabularies(1).isEmpty());
    // With both files loaded, the VocTop + 1 entries are the English file's lines plus the Russian
    // headwords.
    EXPECT_EQ(t.VocTop + 1, result_->englishLines + result_->russianHeadwords);
    expectEveryHeadwordFound(t, english, "vocE-R with vocR-E");
    expectEveryHeadwordFound(t, russian, "vocR-E after vocE-R");

    int left = 0;
    for (int n : result_->stats.leftOut)
        left += n;
    // Every source article ends up as a headword, is joined into a shared key, or is left out, so
    // these three sum to sourceArticles.
    EXPECT_EQ(result_->englishHeadwords + result_->stats.sharedKeys + left, result_->stats.sourceArticles);
    EXPECT_GT(result_->englishHeadwords, 40000);
    EXPECT_EQ(result_->stats.droppedCharacters, 0);
}

TEST_F(Mueller, RealWordsReadAsTheSuffixRulesNeed) {
    Translation t(drive_->fs);
    ASSERT_TRUE(t.LoadVocabularies(1).isEmpty());
    auto translate = [&](const QString& typed) {
        return qtText(t.request(typed, int(typed.size()), QStringLiteral("Both")).text);
    };
    const struct {
        const char* typed;
        const char* start;
    } cases[] = {
        {"cats", "pl. I 1. n [kaet] 1) кот; кошка"},
        {"runs", "pl. 1. n [ran] 1) бег, пробег"},
        {"ache", "1. n [eik] боль (особ. продолжительная, тупая) 2. v 1) болеть"},
        {"waters", "pl. 1. n ['wo:te] 1) вода"},
        {"boxes", "сущ. от I 1. n [boks]"},
        {"goes", "сущ. от 1. v [geu]"},
        {"walked", "p.p. 1. n [wo:k] 1) ходьба"},
        {"House", "1. n [haus], pl. ['hauziz] 1) дом"},
        {"bank", "I 1. n [baengk] 1) вал, насыпь"},
        {"I", "I n [ai] (pl. Is, I's [aiz]) 9-я буква"},
        {"кошка", ""},
        {"мёд", "honey"},
        {"мед", "honey"},
    };
    // Each typed word must give an article, not the no-translation text, that starts as expected;
    // an empty start, as for "кошка", only asks that something is found.
    for (const auto& c : cases) {
        const QString shown = translate(QString::fromUtf8(c.typed));
        EXPECT_NE(shown, qtText(kNoTranslation)) << c.typed;
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.start))) << c.typed << " -> " << shown.left(120).toStdString();
    }
    EXPECT_TRUE(translate(QStringLiteral("кошка")).contains(QStringLiteral("cat")));

    // Long articles whole, in the source's order and numbering.
    const QString run = translate(QStringLiteral("run"));
    // The opening, the tenth noun sense coming before the verb part, the closing phrase, and the
    // absence of "..." in compound together show that the long articles are kept whole and in
    // source order.
    EXPECT_GT(run.size(), 7500);  // the whole article: about 8,000 characters
    EXPECT_TRUE(run.startsWith(QStringLiteral("1. n [ran] 1) бег, пробег; at a run бегом")))
        << run.left(80).toStdString();
    EXPECT_TRUE(run.contains(QStringLiteral(" 10) стадо животных")));
    EXPECT_LT(run.indexOf(QStringLiteral(" 10) стадо животных")), run.indexOf(QStringLiteral(" 2. v ")));
    EXPECT_TRUE(run.endsWith(QStringLiteral("to run too far заходить слишком далеко"))) << run.right(80).toStdString();
    const QString compound = translate(QStringLiteral("compound"));
    EXPECT_TRUE(compound.startsWith(QStringLiteral("I 1. n ['kompaund] 1) смесь; состав, соединение")))
        << compound.left(80).toStdString();
    for (const char* piece :
         {"3. v [kem'paund] 1) смешивать", "4) юр. to compound a felony",
          "; \r\nII n ['kompaund] 1) огороженная территория", "3) посёлок негров-рабочих фирмы (в Африке)"})
        EXPECT_TRUE(compound.contains(QString::fromUtf8(piece))) << piece;
    EXPECT_FALSE(compound.contains(QStringLiteral("...")));
    const QString bank = translate(QStringLiteral("bank"));
    // Each homonym after the first starts on a new line with its Roman mark.
    EXPECT_TRUE(bank.contains(QStringLiteral("\r\nII 1. n [baengk] 1) банк"))) << bank.left(200).toStdString();
    EXPECT_TRUE(bank.contains(QStringLiteral("\r\nIII n [baengk]"))) << bank.left(200).toStdString();
}

}  // namespace
}  // namespace quill::test
