// vocE-R and vocR-E assembled from a small source, written, and read back
// through the program's own loader, lookup and suffix rules.
#include <QTemporaryDir>

#include "dictionary/Normalize.h"
#include "dictionary/Translation.h"
#include "platform/Codepage1251.h"
#include "platform/TextCompare.h"
#include "tests/support/TempDrive.h"
#include "tests/tools/VocbuildFixture.h"
#include "tools/vocbuild/VocBuild.h"

namespace quill::test {
namespace {

using namespace quill::vocbuild;

// homonymLines turns a key and its article texts into file lines. A single text stays unmarked.
// Several texts get Roman marks after the key and before the Tab. Texts past the fourth are folded
// into the fourth line, and their number goes to the optional counter.
TEST(VocFiles, HomonymLinesAndTheirMarks) {
    EXPECT_EQ(homonymLines("cat", {"n кот"}), QStringList{"cat\tn кот"});
    // A text starting with I or V would put a homonym mark after the Tab.
    EXPECT_EQ(homonymLines("tis", {"It is"}), QStringList{"tis\t It is"});
    EXPECT_EQ(homonymLines("bank", {"a", "b", "c"}), (QStringList{"bank I\ta", "bank II\tb", "bank III\tc"}));
    // "bat" has six texts, so the fifth and sixth ride on the fourth line as "V e; VI f" with "; "
    // between them, and the counter reads 2.
    int beyond = 0;
    EXPECT_EQ(homonymLines("bat", {"a", "b", "c", "d", "e", "f"}, &beyond),
              (QStringList{"bat I\ta", "bat II\tb", "bat III\tc", "bat IV\td; V e; VI f"}));
    EXPECT_EQ(beyond, 2);
}

// The fixture built into a program folder and loaded as the program does.
class BuiltSample : public ::testing::Test {
protected:
    // Writes the sample source to a temporary folder, builds both files into the temporary drive's
    // program folder and loads them with mode 1, which loads both files; an empty string from
    // LoadVocabularies is taken as a successful load.
    void SetUp() override {
        muellerSample().write(source.path());
        const Result<BuildResult> built = buildDictionaries(source.path(), drive.host(drive.fs.programFolder()));
        ASSERT_TRUE(built.ok()) << built.message().toStdString();
        result = *built;
        ASSERT_TRUE(t.LoadVocabularies(1).isEmpty());
    }
    // Sends the whole typed text through the program's own request in the "Both" direction, with
    // its full length as the second argument, and returns the article text shown.
    QString translate(const QString& typed) {
        return qtText(t.request(typed, int(typed.size()), QStringLiteral("Both")).text);
    }

    // Holds the generated dictd files only for the life of the fixture.
    QTemporaryDir source;
    TempDrive drive;
    BuildResult result;
    // t is declared after drive, so drive.fs is already built when t is constructed from it;
    // putting t above drive would hand it an unbuilt file system.
    Translation t{drive.fs};
};

TEST_F(BuiltSample, FilesAreCodePage1251WithCrLfAndSorted) {
    const QByteArray er = drive.readProgramFile("vocE-R");
    const QByteArray re = drive.readProgramFile("vocR-E");
    ASSERT_FALSE(er.isEmpty());
    ASSERT_FALSE(re.isEmpty());
    EXPECT_TRUE(er.contains("cat I\t1. n [kaet] 1) \xea\xee\xf2"));  // "кот" in code page 1251
    EXPECT_TRUE(er.endsWith("\r\n"));
    // Every '\n' has a '\r' in front of it, so no line ends in a bare line feed.
    EXPECT_EQ(er.count("\r\n"), er.count('\n'));
    EXPECT_FALSE(er.contains('?'));
    // englishLines counts file lines, homonym lines included, so it must equal the CR-LF count;
    // vocR-E holds exactly one line per Russian headword.
    EXPECT_EQ(qsizetype(er.count("\r\n")), result.englishLines);
    EXPECT_EQ(qsizetype(re.count("\r\n")), result.russianHeadwords);
    // No key holds a capital I (it would end the key): "I" and "Iceland" are
    // written in small letters.
    EXPECT_TRUE(er.contains("\ni\t"));
    EXPECT_TRUE(er.contains("\niceland\t"));
    // VocTop is the index of the last loaded entry, so the loop compares each adjacent pair, 0 and
    // 1 up to VocTop−1 and VocTop, by their normalized keys.
    for (qint32 i = 1; i <= t.VocTop; ++i)
        EXPECT_LE(compareText(NormalizeKey(t.GetEntryKey(i - 1)), NormalizeKey(t.GetEntryKey(i))), 0) << i;
    // No temporary file is left behind.
    EXPECT_EQ(QDir(drive.host(drive.fs.programFolder())).entryList(QDir::Files), (QStringList{"vocE-R", "vocR-E"}));
}

TEST_F(BuiltSample, TheReportCountsWhatWasLeftOutAndJoined) {
    // Worked count: 17 English headwords, 1 article joined into a shared key and 2 left out make
    // up the 20 source articles.
    EXPECT_EQ(result.stats.sourceArticles, 20);
    EXPECT_EQ(result.stats.leftOut.value(QStringLiteral("служебные записи dictd (00-database-...)")), 1);
    EXPECT_EQ(result.stats.leftOut.value(QStringLiteral("статьи списка помет (_разг., _n. ...)")), 1);
    EXPECT_EQ(result.stats.sharedKeys, 1);  // 'd joins d
    EXPECT_EQ(result.stats.beyondFour, 2);  // bat V and VI
    EXPECT_EQ(result.englishHeadwords, 17);
    const QString report = result.report();
    EXPECT_TRUE(report.contains(QStringLiteral("vocE-R: 17 заголовков")));
    EXPECT_TRUE(report.contains(QStringLiteral("Пропущено заголовков: 2")));
}

// Only the start of each shown article is checked. Capitals in the typed word still find the
// lowercase keys, and homonyms follow one another after a CR-LF. Suffixed forms show a grammar
// label before the base word's article, and Russian lookups treat ё and е alike.
TEST_F(BuiltSample, LookupsThroughTheProgramsRequest) {
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"act", "n [aekt] дело, поступок"},
        {"CAT",
         "I 1. n [kaet] 1) кот; кошка; tom cat кот 2) зоол. животное семейства кошачьих 2. v 1) бить плетью; "
         "\r\nII n [kaet] разг. гусеничный трактор"},
        {"I", "pron [ai] я"},
        {"ICELAND", "n ['aislend] Исландия"},
        {"'d",
         "I n [di:] (pl. Ds, D's [di:z]) 1) 4-я буква англ. алфавита 2) муз. ре; \r\nII 'd: [-d] сокр. разг. "
         "от had, would"},
        {"tis", "It is"},
        {"bat",
         "I n [baet] летучая мышь; \r\nII n [baet] бита; \r\nIII v [baet] моргать; \r\n"
         "IV n [baet] кутёж; V n [baet] язык; VI n [baet] ватин"},
        // The suffix rules find what they look for.
        {"cats", "pl. I 1. n [kaet] 1) кот"},
        {"run", "1. n [ran] 1) бег 2. v (ran - run) 1) бежать; бегать 2) двигаться, передвигаться (обыкн. быстро)"},
        {"runs", "pl. 1. n [ran] 1) бег 2. v"},
        {"reads", "3-е лицо v [ri:d] читать"},
        {"boxes", "сущ. от n [boks] коробка, ящик"},
        {"goes", "сущ. от v [geu] (went - gone) идти, ходить"},
        {"cities", "n ['siti] город"},
        {"used", "p.p. 1. n [ju:s] употребление 2. v [ju:z] употреблять"},
        {"walked", "p.p. 1. n [wo:k] ходьба 2. v ходить, идти"},
        {"action", "n [aekt] дело, поступок"},
        {"reading", "ing-овая форма, образ. от v [ri:d] читать"},
        {"quickly", "нареч., образ. от a [kwik] быстрый, скорый"},
        // Russian to English, ё or е, any case.
        {"кошка", "cat"},
        {"Мёд", "mead, honey"},  // both first translations; the longer article first
        {"мед", "mead, honey"},
        {"ИСЛАНДИЯ", "Iceland"},
    };
    for (const auto& c : cases) {
        const QString shown = translate(QString::fromUtf8(c.typed));
        const QString expected = QString::fromUtf8(c.text);
        EXPECT_TRUE(shown.startsWith(expected)) << c.typed << " -> " << shown.toStdString();
    }
}

TEST_F(BuiltSample, EveryLineOfBothFilesIsFound) {
    for (const char* name : {"vocE-R", "vocR-E"}) {
        const QString text = cp1251ToText(drive.readProgramFile(name));
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        for (const QString& line : lines) {
            qsizetype sep = 0;
            // Cuts the key where the loader does, at the first Tab or capital I, so "bank II\tb"
            // yields "bank"; the key is then lowercased, normalized and looked up directly.
            while (line[sep] != u'\t' && line[sep] != u'I')
                ++sep;
            const QString form = NormalizeKey(LowerLatin(line.left(sep).trimmed()));
            t.FindTranslation(form);
            EXPECT_TRUE(t.LookupFound) << name << ": " << line.toStdString();
        }
    }
}

// A .dict.dz cut to half its length must fail the build before anything is replaced.
TEST(VocBuild, ADamagedSourceLeavesTheOldFilesAlone) {
    QTemporaryDir source;
    TempDrive drive;
    SourceDict sample = muellerSample();
    sample.write(source.path());
    // Cut the compressed data short.
    const QString dz = QDir(source.path()).filePath("mueller7.dict.dz");
    QFile f(dz);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(f.size() / 2);
    f.close();
    drive.writeProgramFile("vocE-R", "old\tdata\r\n");

    const Result<BuildResult> damaged = buildDictionaries(source.path(), drive.host(drive.fs.programFolder()));
    EXPECT_FALSE(damaged.ok());
    EXPECT_TRUE(damaged.message().contains(QStringLiteral("повреждён"))) << damaged.message().toStdString();
    // The old vocE-R keeps its bytes, and neither vocR-E nor a temporary file appears in the
    // folder.
    EXPECT_EQ(drive.readProgramFile("vocE-R"), QByteArray("old\tdata\r\n"));
    EXPECT_EQ(QDir(drive.host(drive.fs.programFolder())).entryList(QDir::Files), QStringList{"vocE-R"});

    // A source folder that does not exist fails with a message naming the package.
    const Result<BuildResult> missing =
        buildDictionaries(QDir(source.path()).filePath("nowhere"), drive.host(drive.fs.programFolder()));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().contains(QStringLiteral("mueller7-dict"))) << missing.message().toStdString();
}

TEST(VocBuild, TheCheckFailsOnFilesTheLookupCannotUse) {
    TempDrive drive;
    const QString folder = drive.host(drive.fs.programFolder());
    // Builds a headword the way the builder does: the lookup form is the lowercased, normalized
    // key, the lines come from homonymLines, and the expected lookup text comes from those lines.
    auto headword = [](const QString& key, const QString& text) {
        VocHeadword h;
        h.key = key;
        h.form = NormalizeKey(LowerLatin(key));
        h.lines = homonymLines(key, {text});
        h.expectedLookup = lookupText(h.lines);
        return h;
    };
    VocFile russian;
    russian.headwords = {headword("кот", "cat")};
    const struct {
        const char* name;
        std::vector<VocHeadword> english;
        const char* says;
    } cases[] = {
        {"out of order", {headword("dog", "n собака"), headword("cat", "n кот")}, "порядок"},
        {"a capital I in the key", {headword("Iceland", "n Исландия")}, "Iceland"},
        {"a Cyrillic key among the English", {headword("яма", "n pit")}, "вместе"},
    };
    for (const auto& c : cases) {
        VocFile english;
        english.headwords = c.english;
        // Both files are rewritten on each pass, so each case is verified on its own pair of
        // files.
        drive.writeProgramFile("e.tmp", english.bytes(nullptr));
        drive.writeProgramFile("r.tmp", russian.bytes(nullptr));
        const Outcome verified = verifyFiles(folder, "e.tmp", english, "r.tmp", russian);
        EXPECT_FALSE(verified.ok()) << c.name;
        EXPECT_TRUE(verified.message().contains(QString::fromUtf8(c.says)))
            << c.name << ": " << verified.message().toStdString();
    }
}

}  // namespace
}  // namespace quill::test
