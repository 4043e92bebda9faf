// The frequency analysis through the real windows: chooser, word list,
// check marks, delete, mark known, reset, save, back, unreadable drives.
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <algorithm>

#include "platform/Codepage1251.h"
#include "platform/ui/Twips.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

struct Analysis {
    Analysis() {
        // One English text to analyse, plus names holding "txt" in several forms and readme.md,
        // for the chooser's filter.
        f.drive.write(f.drive.host(QStringLiteral("C:\\texts\\book.txt")), "The cat saw the dog. The cat ran.\r\n");
        for (const char* n : {"notes.TXT", "a.txt.bak", "x.txtfile", "readme.md"})
            f.drive.write(f.drive.host(QStringLiteral("C:\\texts\\") + QLatin1String(n)), "word\n");
        // D: and A: point at folders that are never created, so both drives read as unreadable.
        f.drive.fs.drives().map(u'D', f.drive.root() + QStringLiteral("/no-such-drive"));
        f.drive.fs.drives().map(u'A', f.drive.root() + QStringLiteral("/no-floppy"));
        // start() comes after the files and drive maps are in place, so the program sees them from
        // its first listing.
        p = &f.start();
        main = p->startFrm.peek();
    }

    // Opens the chooser through the main window's browse label and moves it to C:\texts; the
    // result of setPath is discarded.
    SearchFileFrm* openChooser() {
        QTest::mouseClick(main->BrwsLabel, Qt::LeftButton);
        SearchFileFrm* c = p->searchFileFrm.peek();
        static_cast<void>(c->foldList->setPath(QStringLiteral("C:\\texts")));
        return c;
    }

    // Picks fileName in the chooser, presses forward and returns the word list window once its
    // count is done.
    WordListFrm* analyse(const QString& fileName) {
        SearchFileFrm* c = openChooser();
        c->flLst->setCurrentRow(rowOf(c->flLst, fileName));
        c->goBtn->click();
        return counted(p->wordListFrm.peek());
    }

    // Presses the save button and returns the chooser it opened.
    SearchFileFrm* openSaveChooser(WordListFrm* w) {
        // The save chooser is found as the visible top-level chooser, or null when none shows.
        w->SavTxtBt->click();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<SearchFileFrm*>(top); c && c->isVisible())
                return c;
        return nullptr;
    }

    ProgramFixture f;
    Program* p;
    StartFrm* main;
};

}  // namespace

class AnalysisTest : public QObject {
    Q_OBJECT
private slots:
    // Only names holding "txt" are listed, in any letter case and anywhere in the name, so
    // readme.md is left out. The list is sorted here because order is tested separately. Forward
    // stays disabled until a row is picked.
    void chooserListsNamesHoldingTxtAndEnablesForwardOnPick() {
        Analysis a;
        SearchFileFrm* c = a.openChooser();
        QCOMPARE(c->curPath, QStringLiteral("C:\\texts"));
        QStringList names = items(c->flLst);
        names.sort();
        QCOMPARE(names, (QStringList{"a.txt.bak", "book.txt", "notes.TXT", "x.txtfile"}));
        QVERIFY(!c->goBtn->isEnabled());
        c->flLst->setCurrentRow(0);
        QVERIFY(c->goBtn->isEnabled());
        // A refill (another folder) takes the pick away again.
        QVERIFY(c->foldList->setPath(QStringLiteral("C:\\")));
        QVERIFY(!c->goBtn->isEnabled());
        QVERIFY(c->flLst->count() == 0);
    }

    // The file list and the folder list show their names in a file
    // manager's order, letter case ignored, whatever the file system's order.
    void listingOrderReachesTheChooserLists_data() {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("listed in byte order") << false;
        QTest::newRow("listed in reverse byte order") << true;
    }
    void listingOrderReachesTheChooserLists() {
        QFETCH(bool, reversed);
        Analysis a;
        for (const char* sub : {"alpha", "Beta", "gamma"})
            QDir().mkpath(a.f.drive.host(QStringLiteral("C:\\texts\\") + QLatin1String(sub)));
        // The drive hands back names in plain byte order or its reverse, and the expected lists
        // are the same in both rows.
        a.f.drive.disk->listingOrder = [reversed](const QString& x, const QString& y) {
            return reversed ? y < x : x < y;
        };
        SearchFileFrm* c = a.openChooser();
        QCOMPARE(items(c->flLst), (QStringList{"a.txt.bak", "book.txt", "notes.TXT", "x.txtfile"}));
        QStringList folders;
        for (int i = 0; i < c->foldList->count(); ++i)
            folders.append(c->foldList->item(i)->text());
        // The root is shown lowercased, and each level adds two spaces of indent. Subfolders are
        // sorted with case ignored, so Beta falls between alpha and gamma.
        QCOMPARE(folders, (QStringList{"c:\\", "  texts", "    alpha", "    Beta", "    gamma"}));
    }

    void forwardCountsTheFileIntoAWordListWindow() {
        Analysis a;
        SearchFileFrm* c = a.openChooser();
        // The chooser's position in twips is carried over to the word list window.
        setTwLeft(c, 2400);
        setTwTop(c, 750);
        c->flLst->setCurrentRow(rowOf(c->flLst, QStringLiteral("book.txt")));
        c->goBtn->click();
        WordListFrm* w = counted(a.p->wordListFrm.peek());
        QVERIFY(!c->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(twLeft(w), 2400);
        QCOMPARE(twTop(w), 750);
        // "The" and "the" count as one word, three times, then cat twice; the words seen once keep
        // their order in the text: saw, dog, ran.
        QCOMPARE(words(w->wordList), (QStringList{"The", "cat", "saw", "dog", "ran"}));
        // The word is padded with spaces to 31 characters ("The" plus 28) before the Tab and its
        // count.
        QCOMPARE(w->wordList->listText(0),
                 QStringLiteral("The") + QString(28, QLatin1Char(' ')) + QStringLiteral("\t3"));
        // 8 words in all, 5 different, and all 5 unknown since no "known" file exists yet.
        QCOMPARE(w->LblTotal->text(), QStringLiteral("8"));
        QCOMPARE(w->LblDiffWrds->text(), QStringLiteral("5"));
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("5"));
        QCOMPARE(w->BackBtn->text(), QStringLiteral("<< назад"));
        // The browse label stays disabled while the word list is open.
        QVERIFY(!a.main->BrwsLabel->isEnabled());
    }

    void clickShowsShareAndTranslationBesideTheList() {
        Analysis a;
        WordListFrm* w = a.analyse(QStringLiteral("book.txt"));
        setTwLeft(w, 1200);
        setTwTop(w, 300);
        w->wordList->setCurrentRow(rowOf(w->wordList, QStringLiteral("cat")));
        // cat occurs 2 times out of 8, so the share is 25.
        QCOMPARE(w->LblPercent->text(), QStringLiteral("25"));
        TranslFrm* popup = a.p->TranslPopup.peek();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->TransTxtNoScroll->toPlainText(), QStringLiteral("n кошка"));
        // The translation popup sits 20 twips right of the word list window, at the same top.
        QCOMPARE(twLeft(popup), 1200 + twWidth(w) + 20);
        QCOMPARE(twTop(popup), 300);
        w->wordList->setCurrentRow(rowOf(w->wordList, QStringLiteral("saw")));
        QCOMPARE(w->LblPercent->text(), QStringLiteral("12"));  // 12.5 rounds to even
        // saw has no dictionary line, so the popup shows the no-translation text.
        QCOMPARE(popup->TransTxtNoScroll->toPlainText(), QStringLiteral("Нет перевода"));
    }

    void checkMarksDeleteAndMarkKnown() {
        Analysis a;
        WordListFrm* w = a.analyse(QStringLiteral("book.txt"));
        QVERIFY(!w->MarkBtn->isEnabled() && !w->DelBtn->isEnabled());
        check(w, QStringLiteral("saw"));
        w->wordList->setSelected(rowOf(w->wordList, QStringLiteral("saw")), false);
        QVERIFY(w->MarkBtn->isEnabled() && w->DelBtn->isEnabled());  // set then cleared: still enabled

        check(w, QStringLiteral("saw"));
        check(w, QStringLiteral("ran"));
        // Delete drops the checked rows, and the unknown count follows: 5 − 2 = 3.
        w->DelBtn->click();
        QCOMPARE(words(w->wordList), (QStringList{"The", "cat", "dog"}));
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("3"));  // follows the list

        check(w, QStringLiteral("dog"));
        check(w, QStringLiteral("The"));
        // Mark known writes the checked words to the program file "known" in list order, each
        // followed by a space, and removes them from the list.
        w->MarkBtn->click();
        QCOMPARE(words(w->wordList), (QStringList{"cat"}));
        QVERIFY(!w->MarkBtn->isEnabled() && !w->DelBtn->isEnabled());
        QCOMPARE(a.f.drive.readProgramFile(QStringLiteral("known")), QByteArray("The dog "));

        check(w, QStringLiteral("cat"));
        // ChkBtn clears every check mark.
        w->ChkBtn->click();
        QVERIFY(!w->wordList->isSelected(0));

        // The next analysis leaves the known words out; a reset brings them back.
        w->BackBtn->click();
        // After Back the word list window is destroyed and the back chooser shows. The same text
        // analysed again leaves out The and dog but still counts all 8 words.
        QVERIFY(!w->isVisible());
        QVERIFY(a.p->backChooser.peek()->isVisible());
        QVERIFY(!a.p->wordListFrm.holds());
        SearchFileFrm* back = a.p->backChooser.peek();
        QVERIFY(back->foldList->setPath(QStringLiteral("C:\\texts")));
        back->flLst->setCurrentRow(rowOf(back->flLst, QStringLiteral("book.txt")));
        back->goBtn->click();
        WordListFrm* second = counted(a.p->wordListFrm.peek());
        QVERIFY(second != w);
        QCOMPARE(words(second->wordList), (QStringList{"cat", "saw", "ran"}));
        QCOMPARE(second->LblTotal->text(), QStringLiteral("8"));
        // The queued Yes answers the reset's question, which is the one message recorded;
        // answering it deletes the "known" file.
        a.f.shell.answers.push_back(MsgAnswer::Yes);  // "Забыть все известные слова (2 слова)?"
        second->ResetBtn->click();
        QVERIFY(!QFileInfo::exists(a.f.drive.programFile(QStringLiteral("known"))));
        QCOMPARE(a.f.shell.messages.size(), size_t(1));
        second->ResetBtn->click();  // nothing known: no question, no message
        QCOMPARE(a.f.shell.messages.size(), size_t(1));
    }

    void saveWritesTheFrequencyDictionary() {
        Analysis a;
        WordListFrm* w = a.analyse(QStringLiteral("book.txt"));
        QPointer<SearchFileFrm> save = a.openSaveChooser(w);  // freed once it has saved
        // The save chooser is a window of its own, separate from the analysis chooser, and the
        // word list stays open behind it.
        QVERIFY(save && save != a.p->searchFileFrm.peek());
        QCOMPARE(save->FlNam->text(), QStringLiteral("Частотный словарь.txt"));
        QCOMPARE(save->flLbl->text(), QStringLiteral("Имя файла:"));
        // In save mode the chooser swaps forward for OK and a file name field.
        QVERIFY(!save->goBtn->isVisible());
        QVERIFY(save->OKBtn->isVisible() && save->FlNam->isVisible());
        QVERIFY(w->isVisible());

        QVERIFY(save->foldList->setPath(QStringLiteral("C:\\texts")));
        save->OKBtn->click();
        QVERIFY(!save || !save->isVisible());
        QVERIFY(w->isVisible());
        // Only words with a dictionary line are written, as word, Tab, translation and CR-LF in
        // code page 1251; saw and ran are not in the dictionary, so they are not in the file.
        const QByteArray expected =
            textToCp1251(QStringLiteral("The\tопределённый артикль\r\ncat\tn кошка\r\ndog\tn собака\r\n"));
        QCOMPARE(a.f.drive.read(a.f.drive.host(QStringLiteral("C:\\texts\\Частотный словарь.txt"))), expected);

        // At the drive root the doubled separator still names the root's file.
        QVERIFY(save->foldList->setPath(QStringLiteral("C:\\")));
        save->OKBtn->click();
        QCOMPARE(a.f.drive.read(a.f.drive.host(QStringLiteral("C:\\Частотный словарь.txt"))), expected);
        QVERIFY(a.f.shell.messages.empty());
    }

    void unwritableSaveIsReportedAndNothingDamaged() {
        Analysis a;
        WordListFrm* w = a.analyse(QStringLiteral("book.txt"));
        SearchFileFrm* save = a.openSaveChooser(w);
        QVERIFY(save);
        QVERIFY(save->foldList->setPath(QStringLiteral("C:\\texts")));
        // An empty name is refused with one message, and the chooser stays open.
        save->FlNam->setTextFromCode(QString());
        save->OKBtn->click();
        QCOMPARE(a.f.shell.messages.size(), size_t(1));
        QVERIFY(save->isVisible());

        save->FlNam->setTextFromCode(QStringLiteral("missing\\folder\\out.txt"));
        save->OKBtn->click();
        QCOMPARE(a.f.shell.messages.size(), size_t(2));
        QVERIFY(a.f.shell.messages[1].text.contains(QStringLiteral("не сохранён")));
        QVERIFY(save->isVisible());  // shown again to correct the name

        // The name ends in a backslash, so it names a folder, and the existing text file must keep
        // its bytes.
        save->FlNam->setTextFromCode(QStringLiteral("book.txt\\"));  // names a folder, not a file
        save->OKBtn->click();
        QCOMPARE(a.f.drive.read(a.f.drive.host(QStringLiteral("C:\\texts\\book.txt"))),
                 QByteArray("The cat saw the dog. The cat ran.\r\n"));
    }

    void unreadableDrivesAreReportedAndTheListReturnsToC() {
        Analysis a;
        SearchFileFrm* c = a.openChooser();
        // Choosing D: shows an error box titled "OOPS!" and returns both the drive box and the
        // folder list to C:.
        c->ChooseDrv->setDrive(QStringLiteral("D:"));
        QCOMPARE(a.f.shell.messages.size(), size_t(1));
        QCOMPARE(a.f.shell.messages[0].text, QStringLiteral("Диск не читается"));
        QCOMPARE(a.f.shell.messages[0].title, QStringLiteral("OOPS!"));
        QCOMPARE(a.f.shell.messages[0].icon, MsgIcon::Error);
        QVERIFY(c->ChooseDrv->drive().startsWith(QStringLiteral("c:")));
        QVERIFY(c->foldList->path().startsWith(QStringLiteral("C:\\")));

        // A: gets its own message, and the drive goes back to c: again.
        c->ChooseDrv->setDrive(QStringLiteral("a:"));
        QCOMPARE(a.f.shell.messages.size(), size_t(2));
        QCOMPARE(a.f.shell.messages[1].text, QStringLiteral("Воткни дискету!"));
        QVERIFY(c->ChooseDrv->drive().startsWith(QStringLiteral("c:")));
    }

    void unreadableTextFileIsReported() {
        Analysis a;
        SearchFileFrm* c = a.openChooser();
        c->flLst->setCurrentRow(rowOf(c->flLst, QStringLiteral("notes.TXT")));
        // The file is removed after it was picked, so the count cannot open it. The message names
        // it, reading does not create it, and the word list window still opens with its back
        // button.
        QFile::remove(a.f.drive.host(QStringLiteral("C:\\texts\\notes.TXT")));
        c->goBtn->click();
        counted(a.p->wordListFrm.peek());
        QCOMPARE(a.f.shell.messages.size(), size_t(1));
        QVERIFY(a.f.shell.messages[0].text.contains(QStringLiteral("notes.TXT")));
        QVERIFY(!QFileInfo::exists(a.f.drive.host(QStringLiteral("C:\\texts\\notes.TXT"))));  // not created
        QCOMPARE(a.p->wordListFrm.peek()->BackBtn->text(), QStringLiteral("<< назад"));
    }

    void cancelAndCloseBoxBringBackTheMainWindow() {
        Analysis a;
        SearchFileFrm* c = a.openChooser();
        a.main->BrwsLabel->setEnabled(false);
        // The chooser's close button shows the main window and enables its browse label again,
        // while closing the window itself leaves the label as it was.
        c->closeBtn->click();
        QVERIFY(a.main->isVisible() && a.main->BrwsLabel->isEnabled());

        SearchFileFrm* d = a.openChooser();
        a.main->BrwsLabel->setEnabled(false);
        d->close();
        QVERIFY(a.main->isVisible());
        QVERIFY(!a.main->BrwsLabel->isEnabled());
    }
};

// QTEST_MAIN creates the application object the windows need and runs each private slot as a test.
QTEST_MAIN(AnalysisTest)
#include "tst_analysis.moc"
