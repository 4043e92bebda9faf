/*
 * Tests wordCount's known words against a TempDrive: loading the "known" file into a KnownIndex
 * grouped by first letter, marking words, resetting, and how failed reads, writes and deletes are
 * reported. The helpers rows and allWords read the index back row by row, so each result compares
 * as a plain string list. In these tests LoadKnownWords replaces the whole index, MarkKnown
 * appends to both the file and the index, and ResetKnown deletes the file and empties the index.
 * Failures are caused by a folder in the file's place, by file permissions, or by ScriptedDisk
 * failing one call on the file with an errno.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>

#include "frequency/WordCount.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::TempDrive;

// The words of a letter, rows 0 to count - 1.
QStringList rows(const KnownIndex& k, char letter) {
    QStringList out;
    // Rows are read from 0 to count - 1, so the list is in stored order within the letter; the
    // loading tests show that this is the order of the file.
    for (int row = 0; row < k.count(letter); ++row)
        out << k.word(letter, row);
    return out;
}

// Every stored word, letter by letter.
QStringList allWords(const KnownIndex& k) {
    QStringList out;
    // Only the lowercase letters are visited, and the output is grouped by letter before file
    // order, which is why a reload of "apple 1x bee cow ant" lists apple, ant, bee, cow.
    for (char letter = 'a'; letter <= 'z'; ++letter)
        out << rows(k, letter);
    return out;
}

class KnownWords : public ::testing::Test {
protected:
    QByteArray known() const { return drive.readProgramFile(QStringLiteral("known")); }
    bool knownExists() const { return QFileInfo::exists(drive.programFile(QStringLiteral("known"))); }

    TempDrive drive;
    wordCount wc{drive.fs};
};

TEST_F(KnownWords, LoadGroupsWordsByFirstLetter) {
    drive.writeProgramFile(QStringLiteral("known"), "apple Ant bee ");
    ASSERT_TRUE(wc.LoadKnownWords());
    EXPECT_EQ(rows(wc.Known, 'a'), QStringList({"apple", "Ant"}));
    EXPECT_EQ(rows(wc.Known, 'b'), QStringList({"bee"}));
    EXPECT_EQ(allWords(wc.Known).size(), 3);
    // With at most 99 words under any letter, the bound after loading is 100.
    EXPECT_EQ(wc.Known.rowBound(), 100);
}

TEST_F(KnownWords, LoadReplacesWhatTheIndexHeld) {
    wc.Known.add(QStringLiteral("zebra"));
    drive.writeProgramFile(QStringLiteral("known"), "apple ");
    ASSERT_TRUE(wc.LoadKnownWords());
    EXPECT_EQ(allWords(wc.Known), QStringList({"apple"}));
}

// 99 words under 'w' keep the bound at 100; the hundredth word raises it to 200, and that word is
// still reachable at row 99.
TEST_F(KnownWords, RowBoundGrowsAtTheHundredthWordOfALetter) {
    QByteArray file;
    for (int i = 0; i < 99; ++i)
        file += "w" + QByteArray::number(i) + ' ';
    drive.writeProgramFile(QStringLiteral("known"), file);
    ASSERT_TRUE(wc.LoadKnownWords());
    EXPECT_EQ(wc.Known.count('w'), 99);
    EXPECT_EQ(wc.Known.rowBound(), 100);

    drive.writeProgramFile(QStringLiteral("known"), file + "w99 ");
    ASSERT_TRUE(wc.LoadKnownWords());
    EXPECT_EQ(wc.Known.count('w'), 100);
    EXPECT_EQ(wc.Known.rowBound(), 200);
    EXPECT_EQ(wc.Known.word('w', 99), QStringLiteral("w99"));
}

TEST(KnownIndexTable, ThousandsOfWordsWithRepeatsAndCase) {
    // Enough words to grow the hash table many times over.
    KnownIndex k;
    // Every word starts with 'w', so all 20000 land under one letter and its rows run in insertion
    // order.
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(k.add(QStringLiteral("w%1").arg(i)));
    // Adding a word that is already there still succeeds and stores a second row, and "Wolf" files
    // under 'w' as well, which makes 20002 rows.
    ASSERT_TRUE(k.add(QStringLiteral("w7")));    // marked again: a second row
    ASSERT_TRUE(k.add(QByteArrayView("Wolf")));  // bytes, another spelling's case
    EXPECT_EQ(k.count('w'), 20002);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray w = "w" + QByteArray::number(i);
        ASSERT_TRUE(k.contains(QByteArrayView(w)) && k.contains(QString::fromLatin1(w))) << w.toStdString();
        ASSERT_EQ(k.word('w', i), QString::fromLatin1(w));
    }
    // These show that the lookup is exact: "W7" differs only in case, "w7 " has a trailing space,
    // and "w" is a bare prefix; none of them matches.
    for (const char* absent : {"w20000", "W7", "w", "wolf", "w7 ", "x1"})
        EXPECT_FALSE(k.contains(QString::fromLatin1(absent))) << absent;
    EXPECT_TRUE(k.contains(QStringLiteral("Wolf")));
    // The first copy of a word marked twice is the one listed.
    EXPECT_TRUE(k.isFirstCopy('w', 7));
    EXPECT_FALSE(k.isFirstCopy('w', 20000));
    EXPECT_TRUE(k.isFirstCopy('w', 20001));
    // A word the known file cannot hold is not stored, and not known.
    EXPECT_FALSE(k.add(QStringLiteral("w\u4E00")));
    EXPECT_FALSE(k.contains(QStringLiteral("w\u4E00")));
    EXPECT_EQ(k.count('w'), 20002);
    k.clear(1);
    EXPECT_FALSE(k.contains(QStringLiteral("w1")));
    EXPECT_EQ(k.count('w'), 0);
}

TEST_F(KnownWords, MissingFileIsCreatedEmptyAtStartUp) {
    ASSERT_FALSE(knownExists());
    ASSERT_TRUE(wc.LoadKnownWords());
    EXPECT_TRUE(knownExists());
    EXPECT_EQ(known(), QByteArray());
    EXPECT_TRUE(allWords(wc.Known).isEmpty());
}

TEST_F(KnownWords, DamagedFilesLoadEveryWordThatBeginsWithALetter) {
    struct Case {
        const char* name;
        QByteArray file;
        QStringList words;
    };
    // A word is loaded only when it begins with a letter: "1st", "'tis", "-x" and the non-ASCII
    // bytes are dropped. A last word is kept even without its trailing space.
    const Case cases[] = {
        {"leading space", " apple bee ", {"apple", "bee"}},
        {"doubled spaces", "apple   bee  ", {"apple", "bee"}},
        {"last word without its space", "apple bee", {"apple", "bee"}},
        {"one-letter last word without its space", "apple b", {"apple", "b"}},
        {"words starting with other bytes", "1st apple 'tis -x bee \xE0\xE1 ", {"apple", "bee"}},
        {"only spaces", "    ", {}},
        {"no space at all", "word", {"word"}},
    };
    // Every case loads into the same counter, so each one also checks that a load discards the
    // previous case's words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive.writeProgramFile(QStringLiteral("known"), c.file);
        ASSERT_TRUE(wc.LoadKnownWords());
        EXPECT_EQ(allWords(wc.Known), c.words);
    }
}

TEST_F(KnownWords, MarkAppendsInListOrder) {
    drive.writeProgramFile(QStringLiteral("known"), "");
    ASSERT_TRUE(wc.LoadKnownWords());

    // Each word is written followed by one space, in the order of the list.
    ASSERT_TRUE(wc.MarkKnown({QStringLiteral("Dog"), QStringLiteral("cat")}));
    EXPECT_EQ(known(), QByteArray("Dog cat "));
    EXPECT_EQ(rows(wc.Known, 'd'), QStringList({"Dog"}));
    EXPECT_EQ(rows(wc.Known, 'c'), QStringList({"cat"}));

    ASSERT_TRUE(wc.MarkKnown({QStringLiteral("emu")}));
    EXPECT_EQ(known(), QByteArray("Dog cat emu "));

    // What was written loads back the same.
    wordCount again(drive.fs);
    ASSERT_TRUE(again.LoadKnownWords());
    EXPECT_EQ(allWords(again.Known), allWords(wc.Known));
}

TEST_F(KnownWords, MarkedWordsAreLeftOutOfTheNextCount) {
    ASSERT_TRUE(wc.LoadKnownWords());
    // The mark updates the index in memory, so the count that follows already leaves "the" out.
    ASSERT_TRUE(wc.MarkKnown({QStringLiteral("the")}));
    const CountResult r = wc.countBytes("the cat the ");
    ASSERT_EQ(r.items.size(), 1);
    EXPECT_EQ(itemWord(r.items.at(0)), QStringLiteral("cat"));
}

TEST_F(KnownWords, MarkWithNothingCheckedKeepsTheFile) {
    drive.writeProgramFile(QStringLiteral("known"), " odd  file");
    ASSERT_TRUE(wc.LoadKnownWords());
    // With nothing to add, the odd spacing survives byte for byte, which shows the file was not
    // rewritten.
    ASSERT_TRUE(wc.MarkKnown({}));
    EXPECT_EQ(known(), QByteArray(" odd  file"));
}

TEST_F(KnownWords, MarkKeepsDamagedContentAndNeverGluesWords) {
    drive.writeProgramFile(QStringLiteral("known"), " apple  1x bee");
    ASSERT_TRUE(wc.LoadKnownWords());
    // The file did not end in a space, so a space goes in before "cow"; without it "beecow" would
    // be read as one word.
    ASSERT_TRUE(wc.MarkKnown({QStringLiteral("cow"), QStringLiteral("ant")}));
    EXPECT_EQ(known(), QByteArray(" apple  1x bee cow ant "));

    wordCount again(drive.fs);
    ASSERT_TRUE(again.LoadKnownWords());
    EXPECT_EQ(allWords(again.Known), QStringList({"apple", "ant", "bee", "cow"}));
}

TEST_F(KnownWords, MarkCreatesAMissingFile) {
    ASSERT_TRUE(wc.MarkKnown({QStringLiteral("fox")}));
    EXPECT_EQ(known(), QByteArray("fox "));
}

TEST_F(KnownWords, MarkSkipsWordsWithoutALetter) {
    // Only "fox" reaches the file and the index; "'tis" and the empty string are neither written
    // nor indexed.
    ASSERT_TRUE(wc.MarkKnown({QStringLiteral("'tis"), QString(), QStringLiteral("fox")}));
    EXPECT_EQ(known(), QByteArray("fox "));
    EXPECT_EQ(allWords(wc.Known), QStringList({"fox"}));
}

TEST_F(KnownWords, MarkRaisesTheRowBound) {
    ASSERT_TRUE(wc.LoadKnownWords());
    ASSERT_EQ(wc.Known.rowBound(), 100);
    ASSERT_TRUE(wc.MarkKnown({QStringLiteral("fox")}));
    EXPECT_EQ(wc.Known.rowBound(), 200);
}

TEST_F(KnownWords, ResetForgetsEverything) {
    drive.writeProgramFile(QStringLiteral("known"), "the cat ");
    ASSERT_TRUE(wc.LoadKnownWords());
    // Reset deletes the file, empties the index and drops the bound to 1.
    ASSERT_TRUE(wc.ResetKnown());
    EXPECT_FALSE(knownExists());
    EXPECT_TRUE(allWords(wc.Known).isEmpty());
    EXPECT_EQ(wc.Known.rowBound(), 1);

    // A new analysis lists every word again.
    EXPECT_EQ(wc.countBytes("the cat ").items.size(), 2);

    // A second reset, with the file already gone, is done as well.
    const Outcome again = wc.ResetKnown();
    EXPECT_TRUE(again) << again.message().toStdString();

    // The next mark creates the file with the new words only.
    ASSERT_TRUE(wc.MarkKnown({QStringLiteral("dog")}));
    EXPECT_EQ(known(), QByteArray("dog "));
    // One mark after a reset gives a bound of 101, whereas one mark after a load gives 200.
    EXPECT_EQ(wc.Known.rowBound(), 101);
}

TEST_F(KnownWords, FailedMarkWriteIsReportedAndDamagesNothing) {
    // A folder in the place of the file: it can be neither read nor replaced.
    QDir().mkpath(drive.programFile(QStringLiteral("known")));
    QFile marker(drive.programFile(QStringLiteral("known")) + QStringLiteral("/keep"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    const Outcome marked = wc.MarkKnown({QStringLiteral("fox")});
    EXPECT_FALSE(marked);
    EXPECT_TRUE(marked.message().contains(QStringLiteral("известных слов"))) << marked.message().toStdString();
    EXPECT_TRUE(QFileInfo(drive.programFile(QStringLiteral("known"))).isDir());
    EXPECT_TRUE(marker.exists());

    // The same directory also makes a load fail, with a message that is not empty.
    const Outcome loaded = wc.LoadKnownWords();
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(loaded.message().isEmpty());
}

TEST_F(KnownWords, UnreadableFileIsNeverOverwritten) {
    drive.writeProgramFile(QStringLiteral("known"), "apple bee ");
    // ScriptedDisk makes every read of the file fail with EACCES.
    drive.disk->fail(test::ScriptedDisk::Call::Read, drive.programFile(QStringLiteral("known")), EACCES);

    const Outcome loaded = wc.LoadKnownWords();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(loaded.message().startsWith(QStringLiteral("Не удалось прочитать файл известных слов.\n")))
        << loaded.message().toStdString();
    // After a failed read, marking does not write over the file: its message says the marks were
    // not saved and gives the access-denied reason, and the bytes on disk stay the same.
    const Outcome marked = wc.MarkKnown({QStringLiteral("cow")});
    EXPECT_FALSE(marked);
    EXPECT_TRUE(marked.message().contains(QStringLiteral("пометки не сохранены"))) << marked.message().toStdString();
    EXPECT_TRUE(marked.message().contains(QStringLiteral("доступ запрещён"))) << marked.message().toStdString();

    EXPECT_EQ(known(), QByteArray("apple bee "));
}

TEST_F(KnownWords, FailedResetKeepsTheIndex) {
    // A read-only file is never deleted, and a delete the system refuses
    // changes nothing either.
    for (const bool readOnly : {true, false}) {
        // Each pass gets its own drive and counter, because a read-only file and an injected
        // unlink failure must not carry over from one pass to the next.
        TempDrive d;
        wordCount counter(d.fs);
        d.writeProgramFile(QStringLiteral("known"), "apple ");
        ASSERT_TRUE(counter.LoadKnownWords());
        if (readOnly)
            QFile::setPermissions(d.programFile(QStringLiteral("known")), QFileDevice::ReadOwner);
        else
            d.disk->fail(test::ScriptedDisk::Call::Unlink, d.programFile(QStringLiteral("known")), EACCES);

        const Outcome reset = counter.ResetKnown();
        EXPECT_FALSE(reset) << readOnly;
        EXPECT_TRUE(reset.message().startsWith(QStringLiteral("Не удалось удалить файл известных слов.\n")))
            << reset.message().toStdString();
        // The index keeps "apple" and the file still exists, so a failed delete changes nothing in
        // memory either.
        EXPECT_EQ(allWords(counter.Known), QStringList({"apple"}));
        EXPECT_TRUE(QFileInfo::exists(d.programFile(QStringLiteral("known"))));
    }
}

TEST_F(KnownWords, FailedMarkWriteKeepsTheFileAndSaysSo) {
    drive.writeProgramFile(QStringLiteral("known"), "apple ");
    ASSERT_TRUE(wc.LoadKnownWords());
    // Writes to the file fail with ENOSPC, so the message must give the save failure and the
    // no-space reason while the old bytes stay.
    drive.disk->fail(test::ScriptedDisk::Call::Write, drive.programFile(QStringLiteral("known")), ENOSPC);

    const Outcome marked = wc.MarkKnown({QStringLiteral("cow")});
    EXPECT_FALSE(marked);
    EXPECT_TRUE(marked.message().startsWith(QStringLiteral("Не удалось сохранить файл известных слов.\n")))
        << marked.message().toStdString();
    EXPECT_TRUE(marked.message().contains(QStringLiteral("на диске нет места"))) << marked.message().toStdString();
    EXPECT_EQ(known(), QByteArray("apple "));
}

}  // namespace
}  // namespace quill
