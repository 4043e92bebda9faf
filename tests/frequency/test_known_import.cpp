// Known words in: reading a word list and adding it through the mark's write.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <csignal>

#include "frequency/KnownImport.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::TempDrive;

TEST(WordListFile, SeparatorsAndWordsTheKnownFileCannotHold) {
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList words;
        int skipped;
        bool tabs;
    } cases[] = {
        {"utf-8 with every separator",
         "\xEF\xBB\xBF"
         "cat, dog\tfox\r\nowl,,  \n\nbee",
         {"cat", "dog", "fox", "owl", "bee"},
         0,
         false},
        // Not UTF-8 (the 1251 bytes of "ёж" and "кот"), so read as 1251; a NUL
        // byte, digits, a hyphen, a leading apostrophe, a typographic
        // apostrophe: skipped and counted.
        {"damaged 1251 list",
         QByteArray("don't \xB8\xE6, cat2 well-known 'tis ") + QByteArray("a\0b", 3) + " \xEA\xEE\xF2 it\x92s Ok",
         {"don't", "Ok"},
         7,
         false},
        // Tabs on one line only: a plain list.
        {"one line with Tabs", "cat\tdog\tfox", {"cat", "dog", "fox"}, 0, false},
        // Tab-separated: the first field of each line, one piece each.
        {"tab-separated",
         "cat\t\xD0\xBA\xD0\xBE\xD1\x82\r\n dog ,\tx y z\r\napple pie\tpirog\r\nno tab here\r\n\r\nowl\t\t\n",
         {"cat", "dog", "owl"},
         2,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WordList list = parseWordList(c.bytes);
        EXPECT_EQ(list.words, c.words);
        EXPECT_EQ(list.skipped, c.skipped);
        EXPECT_EQ(list.tabSeparated, c.tabs);
    }
}

class Import : public ::testing::Test {
protected:
    QByteArray known() const { return drive.readProgramFile(QStringLiteral("known")); }

    TempDrive drive;
    wordCount wc{drive.fs};
};

TEST_F(Import, NewWordsGoThroughTheMarkAndTheMessageCountsTheRest) {
    drive.writeProgramFile(QStringLiteral("known"), "apple bee");  // a last word without its space
    ASSERT_TRUE(wc.LoadKnownWords());

    ImportOutcome outcome;
    const Outcome imported = importKnownWords(wc, "apple, Banana banana banana \xEA\xEE\xF2 bee2", &outcome);
    ASSERT_TRUE(imported) << imported.message().toStdString();
    EXPECT_EQ(outcome.added, 2);         // Banana and banana: the known test tells letter case apart
    EXPECT_EQ(outcome.alreadyKnown, 2);  // apple, and banana again
    EXPECT_EQ(outcome.skipped, 2);       // кот, bee2
    EXPECT_EQ(known(), QByteArray("apple bee Banana banana "));
    EXPECT_TRUE(wc.Known.contains(QStringLiteral("Banana")));

    EXPECT_EQ(importMessage(outcome), QStringLiteral("Добавлено известных слов: 2.\nУже были известны: 2.\n"
                                                     "Пропущено (не из латинских букв): 2."));
    // Nothing new: the file stays as it is.
    ASSERT_TRUE(importKnownWords(wc, "apple", &outcome));
    EXPECT_EQ(outcome.added, 0);
    EXPECT_EQ(known(), QByteArray("apple bee Banana banana "));
    EXPECT_EQ(importMessage(outcome), QStringLiteral("Добавлено известных слов: 0.\nУже были известны: 1."));
}

TEST_F(Import, AFailedImportChangesNothing) {
    wc.loadKnownBytes("apple ");
    // A folder in the place of the known file: it can be neither read nor
    // replaced.
    QDir().mkpath(drive.programFile(QStringLiteral("known")));
    drive.writeProgramFile(QStringLiteral("known/keep"), "x");

    ImportOutcome outcome;
    const Outcome imported = importKnownWords(wc, "cow apple", &outcome);
    EXPECT_FALSE(imported);
    EXPECT_FALSE(imported.message().isEmpty());
    EXPECT_EQ(outcome.added, 1);
    EXPECT_TRUE(QFileInfo(drive.programFile(QStringLiteral("known"))).isDir());
    EXPECT_EQ(drive.readProgramFile(QStringLiteral("known/keep")), QByteArray("x"));
    // The words in memory are as they were.
    EXPECT_FALSE(wc.Known.contains(QStringLiteral("cow")));
    EXPECT_TRUE(wc.Known.contains(QStringLiteral("apple")));
    EXPECT_EQ(wc.Known.count('c'), 0);
}

TEST_F(Import, AWriteCutShortLosesNothing) {
    drive.writeProgramFile(QStringLiteral("known"), "apple bee ");
    ASSERT_TRUE(wc.LoadKnownWords());

    // The file system refuses to write more than the 10 bytes the file holds
    // (a limit that binds the root user as well); writing past it raises
    // SIGXFSZ, which is ignored so the write fails instead.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ImportOutcome outcome;
    const Outcome imported = importKnownWords(wc, "cow dog", &outcome);
    const bool ok = imported.ok();
    const QString error = imported.message();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains(QStringLiteral("известных слов"))) << error.toStdString();
    EXPECT_EQ(known(), QByteArray("apple bee "));
    // No temporary file is left beside it (the lock file stays).
    EXPECT_EQ(QDir(drive.programFile(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList({".known.quillmere-lock", "known"}));
    // Nor are the words known in memory, so trying again adds them all.
    EXPECT_FALSE(wc.Known.contains(QStringLiteral("cow")));
    EXPECT_TRUE(wc.Known.contains(QStringLiteral("bee")));
    const Outcome again = importKnownWords(wc, "cow dog", &outcome);
    ASSERT_TRUE(again) << again.message().toStdString();
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(known(), QByteArray("apple bee cow dog "));
}

}  // namespace
}  // namespace quill
