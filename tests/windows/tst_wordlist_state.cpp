// The word list window keeps its numbers true to its list: "Сброс" asks
// before forgetting the known words and the list takes them back, an import
// takes its words out, "Неизв.:" and "%" follow marking, deleting and forms
// together; and the window grows with the list taking the room.  Driven as
// a user drives it: mouse clicks on rows through the list's viewport, button
// clicks and a real question box answered by a key.
#include <QCheckBox>
#include <QHash>
#include <QMessageBox>
#include <QTest>

#include "platform/ui/Twips.h"
#include "tests/support/RealMessageBox.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

const QByteArray kBook = "The cat saw the dog. The cat ran.\r\n";  // The 3, cat 2, saw, dog, ran: 8 words

struct Session {
    explicit Session(const QByteArray& known = {}, Shell* otherShell = nullptr) {
        f.otherShell = otherShell;
        if (!known.isNull())
            f.drive.writeProgramFile(QStringLiteral("known"), known);
        f.drive.write(f.drive.host(QStringLiteral("C:\\texts\\book.txt")), kBook);
        p = &f.start();
    }
    WordListFrm* analyse() {
        QTest::mouseClick(p->startFrm->BrwsLabel, Qt::LeftButton);
        SearchFileFrm* c = p->searchFileFrm.peek();
        static_cast<void>(c->foldList->setPath(QStringLiteral("C:\\texts")));
        clickRow(c->flLst, rowOf(c->flLst, QStringLiteral("book.txt")));
        QTest::mouseClick(c->goBtn, Qt::LeftButton);
        return counted(p->wordListFrm.peek());
    }
    ProgramFixture f;
    Program* p;
};

// Sets the check mark of the row of `word` as a click on its check box does.
}  // namespace

class WordListStateTest : public QObject {
    Q_OBJECT
private slots:
    void resetAsksFirstAndTheListTakesTheWordsBack() {
        Session s("cat saw ");
        WordListFrm* w = s.analyse();
        QCOMPARE(w->ResetBtn->toolTip(), QStringLiteral("Забыть все известные слова"));
        QCOMPARE(words(w->wordList), (QStringList{"The", "dog", "ran"}));
        check(w, QStringLiteral("ran"));
        click(w->DelBtn);  // deleted by the user: stays out after a reset
        check(w, QStringLiteral("dog"));
        click(w->MarkBtn);  // marked: known now, back after a reset
        QCOMPARE(words(w->wordList), QStringList{"The"});
        s.f.shell.messages.clear();

        // "Нет", the default: nothing is forgotten.
        click(w->ResetBtn);
        QCOMPARE(s.f.shell.messages.size(), std::size_t(1));
        const ShownMessage asked = s.f.shell.messages[0];
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QVERIFY2(asked.text.contains(QStringLiteral("Забыть все известные слова (3 слова)?")), qPrintable(asked.text));
        QCOMPARE(s.f.drive.readProgramFile(QStringLiteral("known")), QByteArray("cat saw dog "));
        QCOMPARE(words(w->wordList), QStringList{"The"});

        // "Да": forgotten, and the list, the numbers and the coverage show it at once.
        s.f.shell.answers.push_back(MsgAnswer::Yes);
        click(w->ResetBtn);
        QVERIFY(!QFileInfo::exists(s.f.drive.programFile(QStringLiteral("known"))));
        QCOMPARE(words(w->wordList), (QStringList{"The", "cat", "saw", "dog"}));
        QCOMPARE(w->wordList->listText(1), listItemText(QStringLiteral("cat"), 2));
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("4"));
        QCOMPARE(w->LblTotal->text(), QStringLiteral("8"));
        QCOMPARE(w->LblDiffWrds->text(), QStringLiteral("5"));
        QVERIFY2(w->CoverageLbl->text().startsWith(QStringLiteral("Знакомо 0% слов текста")),
                 qPrintable(w->CoverageLbl->text()));

        // With nothing known there is nothing to ask about.
        s.f.shell.messages.clear();
        click(w->ResetBtn);
        QVERIFY(s.f.shell.messages.empty());
    }

    void importTakesItsWordsOutOfTheOpenList() {
        Session s;
        s.f.drive.write(s.f.drive.host(QStringLiteral("C:\\texts\\mine.txt")), "dog\r\nThe\r\n");
        WordListFrm* w = s.analyse();
        QCOMPARE(w->CoverageLbl->text().left(10), QStringLiteral("Знакомо 0%"));
        click(w->ImportBtn);
        SearchFileFrm* c = shownChooser();
        QVERIFY(c && c != s.p->searchFileFrm.peek());
        QVERIFY(c->foldList->setPath(QStringLiteral("C:\\texts")));
        clickRow(c->flLst, rowOf(c->flLst, QStringLiteral("mine.txt")));
        click(c->goBtn);
        QCOMPARE(words(w->wordList), (QStringList{"cat", "saw", "ran"}));
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("3"));
        QVERIFY2(w->CoverageLbl->text().startsWith(QStringLiteral("Знакомо 50% слов текста")),  // The 3 + dog 1 of 8
                 qPrintable(w->CoverageLbl->text()));
    }

    void unknownAndShareFollowTheList() {
        Session s;
        WordListFrm* w = s.analyse();
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("5"));
        clickRow(w->wordList, rowOf(w->wordList, QStringLiteral("cat")));
        QCOMPARE(w->LblPercent->text(), QStringLiteral("25"));

        // The clicked row deleted: no share is left for a row that is gone.
        check(w, QStringLiteral("cat"));
        check(w, QStringLiteral("ran"));
        click(w->DelBtn);
        QCOMPARE(words(w->wordList), (QStringList{"The", "saw", "dog"}));
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("3"));
        QCOMPARE(w->LblPercent->text(), QString());
        QCOMPARE(w->wordList->currentText(), QString());  // and no row looks clicked

        // Marking another row keeps the share of the clicked one.
        clickRow(w->wordList, rowOf(w->wordList, QStringLiteral("The")));
        QCOMPARE(w->LblPercent->text(), QStringLiteral("38"));  // 3 of 8
        check(w, QStringLiteral("dog"));
        click(w->MarkBtn);
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("2"));
        QCOMPARE(w->LblPercent->text(), QStringLiteral("38"));

        // Forms together regroups the rows: the count follows, the share goes.
        toggleForms(w);
        QVERIFY(w->FormsChk->isChecked());
        QCOMPARE(w->LblUnknown->text(), QString::number(w->wordList->listCount()));
        QCOMPARE(w->LblPercent->text(), QString());
    }

    void theWindowGrowsAndTheListTakesTheRoom() {
        Session s;
        WordListFrm* w = s.analyse();
        const QSize designed(twToPx(3420), twToPx(5850 + 1350));
        QCOMPARE(w->size(), designed);  // the default stays the designed size
        QCOMPARE(w->minimumSize(), designed);
        QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(w->windowFlags() & Qt::MSWindowsFixedSizeDialogHint));

        QHash<QWidget*, QRect> before;
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before.insert(c, c->geometry());
        w->resize(designed + QSize(200, 300));
        QCOMPARE(w->size(), designed + QSize(200, 300));
        QCOMPARE(w->wordList->geometry(), before[w->wordList].adjusted(0, 0, 200, 300));
        QCOMPARE(w->Label1->geometry().topLeft(), before[w->Label1].topLeft());
        for (QWidget* below : std::initializer_list<QWidget*>{w->totalLabel, w->LblUnknown, w->MarkBtn, w->ResetBtn,
                                                              w->SavTxtBt, w->BackBtn, w->CardsBtn, w->ImportBtn})
            QCOMPARE(below->geometry(), before[below].translated(0, 300));
        QCOMPARE(w->Shape4->geometry(), before[w->Shape4].translated(0, 300).adjusted(0, 0, 200, 0));
        QCOMPARE(w->CnclBtn->geometry(), before[w->CnclBtn].translated(200, 300));
        QCOMPARE(w->CoverageLbl->geometry(), before[w->CoverageLbl].translated(0, 300).adjusted(0, 0, 200, 0));
        // More rows show, and the list's last row is not under the numbers.
        QVERIFY(w->wordList->geometry().bottom() < w->totalLabel->geometry().top());

        // Back to the designed size: every control where it was.
        w->resize(designed);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(it.key()->geometry(), it.value());

        // Maximised, the list takes the screen's room.
        w->showMaximized();
        QTRY_VERIFY(w->isMaximized());
        QTRY_VERIFY(w->width() > designed.width() || w->height() > designed.height());
        QCOMPARE(w->wordList->height(), before[w->wordList].height() + w->height() - designed.height());
        QCOMPARE(w->Shape4->y(), before[w->Shape4].y() + w->height() - designed.height());
    }

    // A real question box while the word list is on screen: Enter answers
    // its default "Нет" and nothing is forgotten; "Да" by its key forgets.
    void realResetQuestionDefaultsToNo() {
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        Session s("cat ", &shell);
        WordListFrm* w = s.analyse();
        QVERIFY(w->isVisible());
        EventLoopRun run = runInEventLoop([&] { click(w->ResetBtn); }, Qt::Key_Return);
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY(run.boxTexts[0].startsWith(QStringLiteral("Забыть все известные слова (1 слово)?")));
        QCOMPARE(s.f.drive.readProgramFile(QStringLiteral("known")), QByteArray("cat "));
        QCOMPARE(words(w->wordList), (QStringList{"The", "saw", "dog", "ran"}));
        QVERIFY(w->isVisible());

        // "Да", clicked with the mouse, forgets.
        QTimer yes;
        QObject::connect(&yes, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::YesRole)
                        QTest::mouseClick(b, Qt::LeftButton);
        });
        yes.start(50);
        run = runInEventLoop([&] { click(w->ResetBtn); }, Qt::Key_unknown);
        yes.stop();
        QCOMPARE(run.exitCode, 42);
        QVERIFY(!QFileInfo::exists(s.f.drive.programFile(QStringLiteral("known"))));
        QCOMPARE(words(w->wordList), (QStringList{"The", "cat", "saw", "dog", "ran"}));
        QVERIFY(w->isVisible());
    }
};

QTEST_MAIN(WordListStateTest)
#include "tst_wordlist_state.moc"
