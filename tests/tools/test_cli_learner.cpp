// quillmere-cli count (forms together, coverage), cards and known, run as a
// process; the default count and the export checked against the output
// recorded from the program before these additions.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "tests/support/CliRun.h"
#include "tests/support/HostFiles.h"

namespace quill {
namespace {

QByteArray read(const QString& path) {
    return readHostFile(path);
}
void write(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(writeHostFile(path, bytes)) << path.toStdString();
}

// A program folder with the fixture of tests/tools/golden: its
// dictionaries, its known words (the, a, Yes) and its text of 50 words.
class CliLearner : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid() && texts.isValid());
        for (const char* name : {"vocE-R", "vocR-E", "known"})
            ASSERT_TRUE(QFile::copy(golden(name), folder.filePath(QString::fromLatin1(name))));
        ASSERT_TRUE(QFile::copy(golden("text.txt"), text()));
    }
    static QString golden(const char* name) { return QStringLiteral(QUILL_GOLDEN_DIR "/") + QLatin1String(name); }
    QString text() const { return texts.filePath(QStringLiteral("text.txt")); }
    QString dir() const { return folder.path(); }
    QStringList folderEntries() const {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QJsonObject countJson(const QStringList& extra) const {
        const CliRun r =
            runCli(QStringList{QStringLiteral("count"), QStringLiteral("--dir"), dir()} + extra + QStringList{text()});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }

    QTemporaryDir folder;
    QTemporaryDir texts;
};

TEST_F(CliLearner, DefaultCountAndExportKeepTheirBytes) {
    // golden/count.json and golden/export.txt were written by the companion
    // before forms, coverage, cards and known were added.  The count now
    // ends with the coverage members; everything before them is unchanged.
    //   K = a (4) + Yes (1) = 5 of 50: coverage 0.1.  The 38 listed words
    //   (The 5, cat 2, sat 2, then 35 words once) hold 44.
    //   95% of 50 = 47.5 needs 43 listed: 9 after three rows, 34 more -> 37.
    //   98% of 50 = 49 needs 44: every row -> 38.
    const CliRun count = runCli({QStringLiteral("count"), QStringLiteral("--dir"), dir(), text()});
    ASSERT_EQ(count.exitCode, 0) << count.err.toStdString();
    QByteArray expected = read(golden("count.json"));
    ASSERT_TRUE(expected.endsWith("]}\n"));
    expected.chop(2);
    expected += ",\"known\":5,\"coverage\":0.1,\"to_95\":37,\"to_98\":38}\n";
    EXPECT_EQ(count.out, expected);

    const QString out = texts.filePath(QStringLiteral("export.txt"));
    const CliRun exported = runCli({QStringLiteral("export"), QStringLiteral("--dir"), dir(), text(), out});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(read(out), read(golden("export.txt")));
}

// golden/count-forms.json, golden/count-english-forms.json and
// golden/count-english.json were written by the companion while it still
// held every group, and every item's JSON object, in memory; the streamed
// rows keep their bytes.
TEST_F(CliLearner, FormsTogetherKeepTheirBytes) {
    const struct {
        QStringList flags;
        const char* golden;
    } cases[] = {
        {{QStringLiteral("--forms")}, "count-forms.json"},
        {{QStringLiteral("--english"), QStringLiteral("--forms")}, "count-english-forms.json"},
        {{QStringLiteral("--english")}, "count-english.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const CliRun count = runCli(QStringList{QStringLiteral("count")} + c.flags +
                                    QStringList{QStringLiteral("--dir"), dir(), text()});
        ASSERT_EQ(count.exitCode, 0) << count.err.toStdString();
        EXPECT_EQ(count.out, read(golden(c.golden)));
    }
}

// --english counts by the rules of English: glued words come apart, a word
// is listed once whatever its letter case, known words match across case;
// without it the same fixture gives the recorded bytes (the test above).
TEST_F(CliLearner, EnglishRulesComeOnlyWithTheFlag) {
    const QJsonObject english = countJson({QStringLiteral("--english")});
    QHash<QString, int> counts;
    for (const QJsonValue& v : english.value("items").toArray())
        counts.insert(v["word"].toString(), v["count"].toInt());
    for (const char* word : {"times", "tab", "joined", "well", "known", "don't", "tis", "e", "mail"})
        EXPECT_TRUE(counts.contains(QLatin1String(word))) << word;
    for (const char* word : {"The", "the", "a", "Yes", "timesTabjoined", "wellknown", "Tab", "email"})
        EXPECT_FALSE(counts.contains(QLatin1String(word))) << word;
    EXPECT_EQ(counts.value("cat"), 2);  // cat, CAT (Cat's is a word of its own)
    // the 5 + a 4 + Yes 1 known, whatever their case.
    EXPECT_EQ(english.value("known").toInt(), 10);
    // 50 words, and well-known, e-mail, timesTabjoined come apart: 54.
    EXPECT_EQ(english.value("total").toInt(), 54);

    const QString out = texts.filePath(QStringLiteral("export.txt"));
    const CliRun exported =
        runCli({QStringLiteral("export"), QStringLiteral("--dir"), dir(), QStringLiteral("--english"), text(), out});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(read(out).startsWith("cat\t")) << read(out).toStdString();

    const CliRun cards = runCli({QStringLiteral("cards"), QStringLiteral("--english"), QStringLiteral("--top"),
                                 QStringLiteral("1"), QStringLiteral("--dir"), dir(), text(), out});
    ASSERT_EQ(cards.exitCode, 0) << cards.err.toStdString();
    EXPECT_TRUE(read(out).endsWith(
        "\ncat\tn \xD0\xBA\xD0\xBE\xD1\x82; <br>n \xD0\xBA\xD0\xBE\xD1\x88\xD0\xBA\xD0\xB0\t3\t6%\tThe "
        "<b>cat</b> sat on the mat.\tcat, Cat's\tquillmere text.txt\n"))
        << read(out).toStdString();
}

TEST_F(CliLearner, CountWithFormsGroupsTheListedWords) {
    const QJsonObject plain = countJson({});
    const QJsonObject forms = countJson({QStringLiteral("--forms")});
    EXPECT_EQ(forms.value("total"), 50);
    EXPECT_EQ(forms.value("distinct"), 41);
    const QJsonArray items = forms.value("items").toArray();
    EXPECT_EQ(forms.value("listed").toInt(), items.size());

    QHash<QString, QJsonObject> byWord;
    qint64 sum = 0;
    for (const QJsonValue& v : items) {
        byWord.insert(v["word"].toString(), v.toObject());
        sum += v["count"].toInteger();
    }
    EXPECT_EQ(sum, 44);  // the same words as the plain list
    const struct {
        const char* word;
        int count;
        QStringList forms;
    } groups[] = {
        {"cat", 3, {"cat", "Cat's"}},       {"dog", 2, {"Dogs", "dog"}},        {"book", 2, {"books", "book"}},
        {"walk", 2, {"walked", "walk"}},    {"story", 2, {"stories", "story"}}, {"email", 2, {"email", "emails"}},
        {"quick", 2, {"quickly", "quick"}}, {"bank", 2, {"bank", "banks"}},     {"running", 1, {"running"}},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.word);
        const QJsonObject item = byWord.value(QLatin1String(g.word));
        EXPECT_EQ(item.value("count").toInt(), g.count);
        QStringList got;
        for (const QJsonValue& f : item.value("forms").toArray())
            got << f.toString();
        EXPECT_EQ(got, g.forms);
    }
    EXPECT_EQ(items.size(), plain.value("items").toArray().size() - 8);  // eight forms joined a base
    // The row text names the forms; rank: The 5, then cat 3.
    EXPECT_EQ(items[1]["text"].toString(),
              QStringLiteral("cat") + QString(28, ' ') + QStringLiteral("\t3 — cat, Cat's"));
    EXPECT_EQ(items[0]["forms"].toArray(), QJsonArray({"The"}));
    // 44 words over the rows, the last row holding one: 95% (43 of the 44
    // needed) takes every row but the last, 98% (all 44) every row.
    EXPECT_EQ(forms.value("known"), 5);
    EXPECT_EQ(forms.value("to_98").toInt(), items.size());
    EXPECT_EQ(forms.value("to_95").toInt(), items.size() - 1);
}

// count --english: each item gains its "lemma" after the usual members; a
// word whose dictionary form is known leaves the list and counts as known;
// with --forms the groups are the dictionary forms.
TEST_F(CliLearner, CountWithEnglishRulesGivesEachItemItsLemma) {
    write(folder.filePath(QStringLiteral("known")), "the a Yes ");
    const QJsonObject plain = countJson({QStringLiteral("--english")});
    write(folder.filePath(QStringLiteral("known")), "the a Yes book walk ");
    const QJsonObject english = countJson({QStringLiteral("--english")});
    QHash<QString, QString> lemmas;
    for (const QJsonValue& v : english.value("items").toArray()) {
        const QStringList members = v.toObject().keys();
        EXPECT_EQ(members, (QStringList{"count", "lemma", "text", "word"}));
        lemmas.insert(v["word"].toString(), v["lemma"].toString());
    }
    EXPECT_EQ(lemmas.value("running"), QStringLiteral("run"));
    EXPECT_EQ(lemmas.value("stories"), QStringLiteral("story"));
    EXPECT_EQ(lemmas.value("emails"), QStringLiteral("e-mail"));
    EXPECT_EQ(lemmas.value("quickly"), QStringLiteral("quickly"));
    EXPECT_EQ(lemmas.value("mat"), QStringLiteral("mat"));
    // "books" and "walked" are known through "book" and "walk".
    EXPECT_FALSE(lemmas.contains("books"));
    EXPECT_FALSE(lemmas.contains("walked"));
    // book and walk, and through them books and walked.
    EXPECT_EQ(english.value("known").toInt(), plain.value("known").toInt() + 4);
    EXPECT_EQ(english.value("listed").toInt(), plain.value("listed").toInt() - 4);
    EXPECT_EQ(english.value("total"), plain.value("total"));

    const QJsonObject forms = countJson({QStringLiteral("--english"), QStringLiteral("--forms")});
    QHash<QString, QJsonArray> groups;
    for (const QJsonValue& v : forms.value("items").toArray()) {
        groups.insert(v["word"].toString(), v["forms"].toArray());
    }
    EXPECT_EQ(groups.value("run"), QJsonArray({"running", "run"}));
    EXPECT_EQ(groups.value("story"), QJsonArray({"stories", "story"}));
    EXPECT_EQ(groups.value("quickly"), QJsonArray({"quickly"}));  // an adverb is a word of its own
    // "e-mail" in the text is two words by the English rules; "emails" goes
    // to the dictionary's "e-mail".
    EXPECT_EQ(groups.value("e-mail"), QJsonArray({"emails"}));
}

TEST_F(CliLearner, CardsWriteOneLinePerRow) {
    const QStringList before = folderEntries();
    const QString out = texts.filePath(QStringLiteral("cards.txt"));
    CliRun r = runCli({QStringLiteral("cards"), QStringLiteral("--dir"), dir(), QStringLiteral("--top"),
                       QStringLiteral("3"), text(), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    // Anki's header lines, then a line per row ending in the forms and the
    // tags ("quillmere" and the text's file name).
    const QString header = QStringLiteral(
        "#separator:tab\n#html:true\n"
        "#columns:Слово\tПеревод\tСколько раз\tДоля\tПредложение\tФормы\tМетки\n#tags column:7\n");
    EXPECT_EQ(QString::fromUtf8(read(out)),
              header + QStringLiteral("The\t\t5\t10%\t<b>The</b> cat sat on the mat.\tThe\tquillmere text.txt\n"
                                      "cat\tn кот; <br>n кошка\t2\t4%\tThe <b>cat</b> sat on the mat.\tcat\tquillmere "
                                      "text.txt\n"
                                      "sat\t\t2\t4%\tThe cat <b>sat</b> on the mat.\tsat\tquillmere text.txt\n"));

    r = runCli({QStringLiteral("cards"), QStringLiteral("--forms"), QStringLiteral("--dir"), dir(), text(), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = QString::fromUtf8(read(out)).split('\n');
    ASSERT_TRUE(QString::fromUtf8(read(out)).startsWith(header));
    lines.remove(0, 4);
    EXPECT_EQ(lines.size(), countJson({QStringLiteral("--forms")}).value("listed").toInt() + 1);
    EXPECT_EQ(lines[1], QStringLiteral("cat\tn кот; <br>n кошка\t3\t6%\tThe <b>cat</b> sat on the mat.\tcat, "
                                       "Cat's\tquillmere text.txt"));
    // A form first met on the second line of a sentence over two lines, and
    // the last sentence of the text, which has no full stop.
    EXPECT_TRUE(
        lines.contains(QStringLiteral("knew\t\t1\t2%\tThe Cat's hat was well-known, and the CAT <b>knew</b> "
                                      "it!\tknew\tquillmere text.txt")))
        << lines.join('\n').toStdString();
    // "times." is followed by a Tab, which joins "timesTabjoined" and ends
    // no sentence; the first form of dog's group is "Dogs".
    EXPECT_TRUE(lines.contains(
        QStringLiteral("dog\tn собака\t2\t4%\t<b>Dogs</b> barked; a dog ran 3 times. "
                       "Tab-joined words 'tis the season — don't stop.\tDogs, dog\tquillmere text.txt")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("end\t\t1\t2%\tAntidisestablishmentarianismwordylongwordxx books book "
                                      "walked walk stories story e-mail emails running run quickly quick "
                                      "ion a a a bank banks <b>end</b>\tend\tquillmere text.txt")));
    EXPECT_EQ(folderEntries(), before);
}

TEST_F(CliLearner, KnownListAndAdd) {
    write(folder.filePath(QStringLiteral("known")), "zebra apple  Apple apple");
    CliRun r = runCli({QStringLiteral("known"), QStringLiteral("--dir"), dir(), QStringLiteral("list")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("apple\nApple\nzebra\n"));

    // A list in code page 1251: кот cannot be held, apple is known.
    const QString list = texts.filePath(QStringLiteral("list.txt"));
    write(list, "cat, dog\r\n\xEA\xEE\xF2 apple");
    r = runCli({QStringLiteral("known"), QStringLiteral("--dir"), dir(), QStringLiteral("add"), list});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("{\"added\":2,\"already_known\":1,\"skipped\":1}\n"));
    EXPECT_EQ(read(folder.filePath(QStringLiteral("known"))), QByteArray("zebra apple  Apple apple cat dog "));

    // Without a known file: list prints nothing and creates none; add makes it.
    write(list, "emu fox gnu");
    QFile::remove(folder.filePath(QStringLiteral("known")));
    r = runCli({QStringLiteral("known"), QStringLiteral("--dir"), dir(), QStringLiteral("list")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("known"))));
    r = runCli({QStringLiteral("known"), QStringLiteral("--dir"), dir(), QStringLiteral("add"), list});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(read(folder.filePath(QStringLiteral("known"))), QByteArray("emu fox gnu "));
}

TEST_F(CliLearner, KnownAddThatCannotWriteLosesNothing) {
    const QString known = folder.filePath(QStringLiteral("known"));
    write(known, "zebra apple  Apple apple cat dog ");
    const QString list = texts.filePath(QStringLiteral("list.txt"));
    write(list, "emu fox gnu");
    // The process may write no file beyond 20 bytes: the new known file (45
    // bytes) is cut short, and that must not replace the old one.
    const CliRun r =
        runCli({QStringLiteral("known"), QStringLiteral("--dir"), dir(), QStringLiteral("add"), list}, {}, 20);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(read(known), QByteArray("zebra apple  Apple apple cat dog "));
    EXPECT_EQ(read(list), QByteArray("emu fox gnu"));
    // No temporary file is left; the writers' lock file stays.
    EXPECT_EQ(folderEntries(), QStringList({".known.quillmere-lock", "known", "vocE-R", "vocR-E"}));
}

TEST_F(CliLearner, BadUsageExitsWithTwoAndMissingFilesWithOne) {
    const QString out = texts.filePath(QStringLiteral("o.txt"));
    const QList<QStringList> usage = {
        {"cards", "--dir", dir(), text()},
        {"cards", "--dir", dir(), "--top", "0", text(), out},
        {"cards", "--dir", dir(), "--top", "many", text(), out},
        {"cards", "--dir", dir(), text(), out, "--top"},
        {"known", "--dir", dir()},
        {"known", "--dir", dir(), "list", "extra"},
        {"known", "--dir", dir(), "add"},
        {"known", "--dir", dir(), "forget", text()},
    };
    for (const QStringList& args : usage) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("quillmere-cli: ")) << args.join(' ').toStdString();
    }
    const QString missing = texts.filePath(QStringLiteral("missing.txt"));
    for (const QStringList& args : QList<QStringList>{{"cards", "--dir", dir(), missing, out},
                                                      {"known", "--dir", dir(), "add", missing},
                                                      {"count", "--forms", "--dir", dir(), missing}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
}  // namespace quill
