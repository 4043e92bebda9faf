// The text file chooser as a user meets it: saving shows the folder's files,
// asks before replacing one and never replaces the text being analysed;
// Cancel in a save chooser goes back to the word list; names in a file
// manager's order, read again whenever the chooser is shown; a double click
// on a name is Enter; Tab into the list picks the focused name; and every
// chooser opens where it was last used, in this run and the next.
#include <QDir>
#include <QPointer>
#include <QTest>

#include "platform/Codepage1251.h"
#include "tests/support/RealMessageBox.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

const QByteArray kBook = "The cat saw the dog. The cat ran.\r\n";
const QString kTexts = QStringLiteral("C:\\texts");

struct Session {
    explicit Session(Shell* otherShell = nullptr) {
        f.otherShell = otherShell;
        write(QStringLiteral("book.txt"), kBook);
        write(QStringLiteral("other.txt"), "dog dog cat\r\n");
        p = &f.start();
    }
    void write(const QString& name, const QByteArray& bytes) const {
        f.drive.write(f.drive.host(kTexts + QLatin1Char('\\') + name), bytes);
    }
    QByteArray read(const QString& name) const { return f.drive.read(f.drive.host(kTexts + QLatin1Char('\\') + name)); }
    SearchFileFrm* browse() {
        QTest::mouseClick(p->startFrm->BrwsLabel, Qt::LeftButton);
        return p->searchFileFrm.peek();
    }
    WordListFrm* analyse(const QString& name = QStringLiteral("book.txt")) {
        SearchFileFrm* c = browse();
        static_cast<void>(c->foldList->setPath(kTexts));
        clickRow(c->flLst, rowOf(c->flLst, name));
        click(c->goBtn);
        return counted(p->wordListFrm.peek());
    }
    /// The save (or cards) chooser that `button` of the word list opens, in
    /// the texts folder.
    SearchFileFrm* saveChooser(QAbstractButton* button) {
        click(button);
        SearchFileFrm* c = shownChooser();
        if (c)
            static_cast<void>(c->foldList->setPath(kTexts));
        return c;
    }
    ProgramFixture f;
    Program* p;
};

}  // namespace

class ChoosersTest : public QObject {
    Q_OBJECT
private slots:
    void saveShowsTheFilesAndAsksBeforeReplacingOne() {
        Session s;
        s.write(QStringLiteral("Частотный словарь.txt"), "my own notes");
        WordListFrm* w = s.analyse();
        QPointer<SearchFileFrm> save = s.saveChooser(w->SavTxtBt);  // freed once it has saved
        QVERIFY(save && save->OKBtn->isVisible() && save->FlNam->isVisible());
        QVERIFY(save->flLst->isVisible());
        QCOMPARE(items(save->flLst), (QStringList{"book.txt", "other.txt", "Частотный словарь.txt"}));
        QVERIFY(save->flLst->geometry().top() > save->FlNam->geometry().bottom());  // nothing covers the name box

        // "Нет" (the default): the file stays, the chooser comes back.
        click(save->OKBtn);
        QCOMPARE(s.f.shell.messages.size(), std::size_t(1));
        QCOMPARE(s.f.shell.messages[0].buttons, MsgButtons::YesNo);
        QVERIFY(s.f.shell.messages[0].text.contains(QStringLiteral("уже существует")));
        QCOMPARE(s.read(QStringLiteral("Частотный словарь.txt")), QByteArray("my own notes"));
        QVERIFY(save->isVisible());

        // "Да" replaces it.
        s.f.shell.answers.push_back(MsgAnswer::Yes);
        click(save->OKBtn);
        QCOMPARE(s.read(QStringLiteral("Частотный словарь.txt")),
                 textToCp1251(QStringLiteral("The\tопределённый артикль\r\ncat\tn кошка\r\ndog\tn собака\r\n")));
        QVERIFY(!save || !save->isVisible());
        QVERIFY(w->isVisible());

        // A new name is written without a question.
        s.f.shell.messages.clear();
        save = s.saveChooser(w->SavTxtBt);
        QTest::keyClicks(save->FlNam, QStringLiteral("2"));  // "2Частотный словарь.txt"
        QTest::keyClick(save->FlNam, Qt::Key_Return);
        QVERIFY(s.f.shell.messages.empty());
        QVERIFY(QFileInfo::exists(s.f.drive.host(kTexts + QStringLiteral("\\2Частотный словарь.txt"))));
    }

    void theTextBeingAnalysedIsNeverReplaced_data() {
        QTest::addColumn<bool>("cards");
        QTest::addColumn<QString>("name");
        QTest::newRow("dictionary, picked in the list") << false << QString();
        QTest::newRow("dictionary, another spelling") << false << QStringLiteral("..\\texts\\book.txt");
        QTest::newRow("cards, picked in the list") << true << QString();
    }
    void theTextBeingAnalysedIsNeverReplaced() {
        QFETCH(bool, cards);
        QFETCH(QString, name);
        Session s;
        WordListFrm* w = s.analyse();
        SearchFileFrm* save = s.saveChooser(cards ? w->CardsBtn : w->SavTxtBt);
        QVERIFY(save);
        if (name.isEmpty()) {
            clickRow(save->flLst, rowOf(save->flLst, QStringLiteral("book.txt")));
            QCOMPARE(save->FlNam->text(), QStringLiteral("book.txt"));
        } else {
            save->FlNam->setTextFromCode(name);
        }
        s.f.shell.answers.push_back(MsgAnswer::Yes);  // were there a question, it would be answered "Да"
        click(save->OKBtn);
        QCOMPARE(s.read(QStringLiteral("book.txt")), kBook);
        QCOMPARE(s.f.shell.messages.size(), std::size_t(1));
        QCOMPARE(s.f.shell.messages[0].icon, MsgIcon::Error);
        QVERIFY2(s.f.shell.messages[0].text.contains(QStringLiteral("Заменять его нельзя")),
                 qPrintable(s.f.shell.messages[0].text));
        QVERIFY(save->isVisible());  // to pick another name

        // Another text of the folder is an ordinary file: asked about, then replaced.
        clickRow(save->flLst, rowOf(save->flLst, QStringLiteral("other.txt")));
        s.f.shell.answers = {MsgAnswer::Yes};
        click(save->OKBtn);
        QVERIFY(s.read(QStringLiteral("other.txt")) != "dog dog cat\r\n");
    }

    void cancelInASaveChooserGoesBackToTheWordList() {
        Session s;
        WordListFrm* w = s.analyse();
        // The chooser is freed once cancelled, so it is watched through a QPointer.
        for (QPushButton* opener : {w->SavTxtBt, w->CardsBtn}) {
            QPointer<SearchFileFrm> save = s.saveChooser(opener);
            click(save->closeBtn);
            QVERIFY(!save || !save->isVisible());
            QVERIFY(w->isVisible());
            QVERIFY(!s.p->startFrm->isVisible());
            QVERIFY(!s.p->startFrm->BrwsLabel->isEnabled());  // the analysis is still on
        }
        // Esc is Cancel, and the close box too.
        QPointer<SearchFileFrm> save = s.saveChooser(w->SavTxtBt);
        QTest::keyClick(save, Qt::Key_Escape);
        QVERIFY(!save || !save->isVisible());
        QVERIFY(!s.p->startFrm->isVisible());
        save = s.saveChooser(w->CardsBtn);
        save->close();
        QVERIFY(w->isVisible());
        QVERIFY(!s.p->startFrm->isVisible());
    }

    void choosersAreFreedWhenTheirWorkIsDone() {
        Session s;
        auto freed = [](const QPointer<SearchFileFrm>& c) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return c.isNull();
        };
        // The browse chooser that a new one replaces.
        QPointer<SearchFileFrm> first = s.browse();
        click(first->closeBtn);
        QPointer<SearchFileFrm> second = s.browse();
        QVERIFY(second && second != first);
        QVERIFY(freed(first));
        click(second->closeBtn);

        WordListFrm* w = s.analyse();
        // Cancelled, saved, imported: each one-use chooser goes.
        QPointer<SearchFileFrm> c = s.saveChooser(w->CardsBtn);
        click(c->closeBtn);
        QVERIFY(freed(c));
        c = s.saveChooser(w->SavTxtBt);
        click(c->OKBtn);
        QVERIFY(freed(c));
        QVERIFY(QFileInfo::exists(s.f.drive.host(kTexts + QStringLiteral("\\Частотный словарь.txt"))));
        s.write(QStringLiteral("known list.txt"), "dog\r\n");
        click(w->ImportBtn);
        c = shownChooser();
        QVERIFY(c->foldList->setPath(kTexts));
        clickRow(c->flLst, rowOf(c->flLst, QStringLiteral("known list.txt")));
        click(c->goBtn);
        QVERIFY(freed(c));
        QVERIFY(w->isVisible());

        // A save that is refused keeps its chooser for a corrected name.
        c = s.saveChooser(w->SavTxtBt);
        c->FlNam->setTextFromCode(QStringLiteral("book.txt"));
        click(c->OKBtn);
        QVERIFY(!freed(c));
        QVERIFY(c->isVisible());
        click(c->closeBtn);
        QVERIFY(freed(c));
    }

    void namesInAFileManagersOrderReadWhenShown() {
        Session s;
        s.write(QStringLiteral("Глава 10.txt"), "x ");
        s.write(QStringLiteral("глава 2.txt"), "x ");
        s.write(QStringLiteral("Apple.TXT"), "x ");
        s.f.drive.disk->listingOrder = [](const QString& x, const QString& y) { return y < x; };
        WordListFrm* w = s.analyse();
        SearchFileFrm* c = s.p->searchFileFrm.peek();
        QCOMPARE(items(c->flLst), (QStringList{"Apple.TXT", "book.txt", "other.txt", "глава 2.txt", "Глава 10.txt"}));

        // Back to the chooser, a file made meanwhile is there at once.
        click(w->BackBtn);
        SearchFileFrm* back = s.p->backChooser.peek();
        QVERIFY(back->isVisible());
        QVERIFY(back->foldList->setPath(kTexts));
        clickRow(back->flLst, rowOf(back->flLst, QStringLiteral("book.txt")));
        click(back->goBtn);
        w = counted(s.p->wordListFrm.peek());
        s.write(QStringLiteral("new.txt"), "x ");
        click(w->BackBtn);
        QVERIFY(back->isVisible());
        QCOMPARE(back->foldList->path(), kTexts);
        QVERIFY2(items(back->flLst).contains(QStringLiteral("new.txt")), qPrintable(items(back->flLst).join(' ')));
        QVERIFY(!back->goBtn->isEnabled());  // read again: nothing picked yet
    }

    void doubleClickOnANameIsEnter() {
        Session s;
        SearchFileFrm* c = s.browse();
        QVERIFY(c->foldList->setPath(kTexts));
        const int row = rowOf(c->flLst, QStringLiteral("other.txt"));
        QVERIFY(row != c->flLst->currentRow());
        QTest::mouseDClick(c->flLst->viewport(), Qt::LeftButton, {},
                           c->flLst->visualItemRect(c->flLst->item(row)).center());
        WordListFrm* w = counted(s.p->wordListFrm.peek());
        QVERIFY(w && w->isVisible());
        QVERIFY(!c->isVisible());
        QCOMPARE(words(w->wordList), (QStringList{"dog", "cat"}));

        // In save mode it saves under the name clicked (after the question).
        SearchFileFrm* save = s.saveChooser(w->SavTxtBt);
        s.f.shell.answers.push_back(MsgAnswer::Yes);
        const int target = rowOf(save->flLst, QStringLiteral("book.txt"));
        QTest::mouseDClick(save->flLst->viewport(), Qt::LeftButton, {},
                           save->flLst->visualItemRect(save->flLst->item(target)).center());
        QCOMPARE(s.f.shell.messages.size(), std::size_t(1));
        QVERIFY(s.read(QStringLiteral("book.txt")).startsWith(textToCp1251(QStringLiteral("dog\tn собака"))));
    }

    void tabIntoTheListPicksTheFocusedName() {
        Session s;
        SearchFileFrm* c = s.browse();
        QVERIFY(c->foldList->setPath(kTexts));
        c->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c));
        c->foldList->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(c->foldList, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c->flLst));
        // The focused row is the picked row: the forward button takes it.
        QTRY_COMPARE(c->flLst->currentText(), QStringLiteral("book.txt"));
        QVERIFY(c->goBtn->isEnabled());
        QTest::keyClick(c->flLst, Qt::Key_Down);
        QCOMPARE(c->flLst->currentText(), QStringLiteral("other.txt"));
        QTest::keyClick(c->flLst, Qt::Key_Up);
        QTest::keyClick(c->flLst, Qt::Key_Return);
        WordListFrm* w = counted(s.p->wordListFrm.peek());
        QVERIFY(w);
        QCOMPARE(words(w->wordList).first(), QStringLiteral("The"));  // book.txt, the first name
    }

    void everyChooserOpensWhereItWasLastUsedInThisRunAndTheNext() {
        Session s;
        QDir().mkpath(s.f.drive.host(QStringLiteral("C:\\lists")));
        QDir().mkpath(s.f.drive.host(QStringLiteral("C:\\out")));
        s.f.drive.write(s.f.drive.host(QStringLiteral("C:\\lists\\mine.txt")), "dog\r\n");
        WordListFrm* w = s.analyse();  // from C:\texts

        click(w->ImportBtn);
        SearchFileFrm* import = shownChooser();
        QVERIFY(import->foldList->setPath(QStringLiteral("C:\\lists")));
        clickRow(import->flLst, rowOf(import->flLst, QStringLiteral("mine.txt")));
        click(import->goBtn);

        SearchFileFrm* cards = s.saveChooser(w->CardsBtn);
        QVERIFY(cards->foldList->setPath(QStringLiteral("C:\\out")));
        click(cards->OKBtn);
        QVERIFY(QFileInfo::exists(s.f.drive.host(QStringLiteral("C:\\out\\Карточки.txt"))));

        // In this run: each purpose its own folder.
        click(w->CardsBtn);
        QCOMPARE(shownChooser()->foldList->path(), QStringLiteral("C:\\out"));
        QCOMPARE(shownChooser()->ChooseDrv->drive().left(2), QStringLiteral("c:"));
        click(shownChooser()->closeBtn);
        click(w->ImportBtn);
        QCOMPARE(shownChooser()->foldList->path(), QStringLiteral("C:\\lists"));
        click(shownChooser()->closeBtn);

        // The next run, from the settings file beside "options".
        QVERIFY(QFileInfo::exists(s.f.drive.programFile(QStringLiteral("settings.ini"))));
        s.f.program.reset();
        s.p = &s.f.start();
        SearchFileFrm* browse = s.browse();
        QCOMPARE(browse->foldList->path(), kTexts);
        click(browse->closeBtn);
        w = s.analyse(QStringLiteral("other.txt"));
        click(w->CardsBtn);
        QCOMPARE(shownChooser()->foldList->path(), QStringLiteral("C:\\out"));
        click(shownChooser()->closeBtn);
        click(w->ImportBtn);
        QCOMPARE(shownChooser()->foldList->path(), QStringLiteral("C:\\lists"));
    }

    // A real question over the save chooser's work: Enter answers "Нет", the
    // file stays, and the chooser is there again for another name.
    void realReplaceQuestionKeepsTheFileOnEnter() {
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        Session s(&shell);
        s.write(QStringLiteral("Карточки.txt"), "old cards");
        WordListFrm* w = s.analyse();
        SearchFileFrm* save = s.saveChooser(w->CardsBtn);
        const EventLoopRun run = runInEventLoop([&] { click(save->OKBtn); }, Qt::Key_Return);
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY(run.boxTexts[0].contains(QStringLiteral("уже существует")));
        QCOMPARE(s.read(QStringLiteral("Карточки.txt")), QByteArray("old cards"));
        QVERIFY(save->isVisible());
        QVERIFY(w->isVisible());
    }
};

QTEST_MAIN(ChoosersTest)
#include "tst_choosers.moc"
