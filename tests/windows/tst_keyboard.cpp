// Keyboard and screen-reader use of every window of the program: Tab alone
// reaches every control, the labels that work as buttons answer Enter and
// Space as a click does, the window keys work, and every control is named.
#include <QAccessible>
#include <QTest>

#include "platform/ui/Accessibility.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/RealMessageBox.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/OptFrm.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

QStringList names(const QList<QWidget*>& widgets) {
    QStringList out;
    for (const QWidget* w : widgets)
        out.append(w->objectName());
    return out;
}

// Tab alone reaches every control the window offers now.
void checkWalkReachesEverything(QWidget* window) {
    const QList<QWidget*> walked = tabWalk(window);
    const QList<QWidget*> usable = usableControls(window);
    QVERIFY2(!usable.isEmpty(), qPrintable(window->objectName()));
    for (QWidget* w : usable)
        QVERIFY2(walked.contains(w),
                 qPrintable(QStringLiteral("%1: Tab never reaches %2 (walk: %3)")
                                .arg(window->objectName(), w->objectName(), names(walked).join(QLatin1Char(' ')))));
    for (QWidget* w : walked)  // and the focus never lands where nothing is seen
        QVERIFY2(
            usable.contains(w),
            qPrintable(
                QStringLiteral("%1: Tab lands on %2, which is not seen").arg(window->objectName(), w->objectName())));
}

struct Session {
    Session() {
        f.drive.write(f.drive.host(QStringLiteral("C:\\texts\\book.txt")), "The cat saw the dog. The cat ran.\r\n");
        p = &f.start();
        main = p->startFrm.peek();
        main->activateWindow();
        (void)QTest::qWaitForWindowActive(main);
    }
    // Tab from the entry box until `target` has the focus.
    void tabTo(QWidget* target) {
        main->toTrnsl->setFocus();
        for (int i = 0; i < 10 && main->focusWidget() != target; ++i)
            QTest::keyClick(main->focusWidget(), Qt::Key_Tab);
        QCOMPARE(main->focusWidget(), target);
    }
    SearchFileFrm* chooser() {
        main->BrwsLabel->press();
        SearchFileFrm* c = p->searchFileFrm.peek();
        static_cast<void>(c->foldList->setPath(QStringLiteral("C:\\texts")));
        return c;
    }
    ProgramFixture f;
    Program* p = nullptr;
    StartFrm* main = nullptr;
};

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowTabOrder() {
        Session s;
        // As designed, with the completion list hidden.
        checkWalkReachesEverything(s.main);
        // Round from the entry box: the list, "Обзор...", then the top row.
        QTest::keyClicks(s.main->toTrnsl, QStringLiteral("cat"));
        s.main->toTrnsl->setFocus();
        const QList<QWidget*> walk = tabWalk(s.main);
        QCOMPARE(names(walk), (QStringList{"toTrnsl", "EngWrdList", "BrwsLabel", "Tools", "Sobaka", "QuestLbl"}));
        checkWalkReachesEverything(s.main);
    }

    void tabIntoTheListKeepsAWord() {
        // Tab takes the list's first item as Down does; the entry box is never emptied.
        Session s;
        QTest::keyClicks(s.main->toTrnsl, QStringLiteral("cat"));
        QTest::keyClick(s.main->toTrnsl, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(s.main->focusWidget(), s.main->EngWrdList);
        QCOMPARE(s.main->EngWrdList->currentRow(), 0);
        QCOMPARE(s.main->toTrnsl->text(), QStringLiteral("cat"));
        QCOMPARE(s.main->EngWrdList->listCount(), 3);
        // The list shows it has the focus with an outline, and only then.
        auto outlineShown = [&] {
            for (QWidget* c : s.main->EngWrdList->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (isDecoration(c) && c->isVisible())
                    return true;
            return false;
        };
        QVERIFY(outlineShown());
        QTest::keyClick(s.main->EngWrdList, Qt::Key_Tab);
        QVERIFY(!outlineShown());
    }

    void keysPressTheLabels_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("key");
        for (const char* l : {"Tools", "Sobaka", "QuestLbl", "BrwsLabel"})
            for (auto [key, keyName] : {std::pair{Qt::Key_Return, "Enter"}, std::pair{Qt::Key_Space, "Space"}})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(l), QLatin1String(keyName))))
                    << QString::fromLatin1(l) << int(key);
    }
    void keysPressTheLabels() {
        QFETCH(QString, label);
        QFETCH(int, key);
        Session s;
        s.f.shell.mailWorks = true;
        auto* target = s.main->findChild<Label*>(label);
        QVERIFY(target && target->isKeyboardButton());
        s.tabTo(target);
        QVERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key));
        QCoreApplication::processEvents();
        // What a click does (Parts of the main window and the about text).
        if (label == QLatin1String("Tools")) {
            QVERIFY(s.p->optFrm.peek()->isVisible());
            QVERIFY(s.main->isVisible());
        } else if (label == QLatin1String("Sobaka")) {
            QCOMPARE(s.f.shell.mails.size(), size_t(1));
            QCOMPARE(s.f.shell.mails[0].second, QStringLiteral("Здравствуйте, Тармил. "));
        } else if (label == QLatin1String("QuestLbl")) {
            QVERIFY(s.p->InfoPopup.peek() && s.p->InfoPopup.peek()->isVisible());
            QVERIFY(s.p->InfoPopup.peek()->TransTxtNoScroll->toPlainText().startsWith(
                QStringLiteral("Программа помогает")));
        } else {
            QVERIFY(!s.main->isVisible());
            QVERIFY(s.p->searchFileFrm.peek()->isVisible());
        }
    }

    void otherKeysDoNothingOnALabel() {
        Session s;
        s.tabTo(s.main->Tools);
        for (Qt::Key k : {Qt::Key_A, Qt::Key_Down, Qt::Key_F2})
            QTest::keyClick(s.main->Tools, k);
        QVERIFY(!s.p->optFrm.peek()->isVisible());
    }

    void windowKeys() {
        Session s;
        QTest::keyClick(s.main->toTrnsl, Qt::Key_F1);
        QVERIFY(s.p->InfoPopup.peek() && s.p->InfoPopup.peek()->isVisible());
        QVERIFY(s.main->QuestLbl->toolTip().contains(QStringLiteral("F1")));
        QVERIFY(s.main->BrwsLabel->toolTip().contains(QStringLiteral("Ctrl+O")));

        // Ctrl+O does nothing while the analysis is disabled, as a click does not.
        s.main->BrwsLabel->setEnabled(false);
        QTest::keyClick(s.main->toTrnsl, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(s.main->isVisible());
        s.main->BrwsLabel->setEnabled(true);
        SearchFileFrm* before = s.p->searchFileFrm.peek();
        QTest::keyClick(s.main->toTrnsl, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(!s.main->isVisible());
        QVERIFY(s.p->searchFileFrm.peek() != before);
        QVERIFY(s.p->searchFileFrm.peek()->isVisible());
    }

    void labelsReadAsButtons() {
        Session s;
        for (Label* l : {s.main->Tools, s.main->Sobaka, s.main->QuestLbl, s.main->BrwsLabel}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
            QVERIFY(a);
            QCOMPARE(a->role(), QAccessible::Button);
            QVERIFY(a->state().focusable);
        }
        // The reader's press action is the click.
        QAccessibleInterface* tools = QAccessible::queryAccessibleInterface(s.main->Tools);
        QVERIFY(tools->actionInterface());
        tools->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(s.p->optFrm.peek()->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(s.main->QuestLbl)->text(QAccessible::Accelerator),
                 QStringLiteral("F1"));
        // Decoration is not read.
        QVERIFY(QAccessible::queryAccessibleInterface(s.main->Label_bck)->text(QAccessible::Name).isEmpty());
        QVERIFY(QAccessible::queryAccessibleInterface(s.main->Label_bck)->state().invisible);
    }

    void realMessageBoxFromTheKeyboardKeepsTheFocus() {
        // "@" by Space with no mail program: the program's own message opens
        // in a real box while the main window is shown; after it closes the
        // window and the focus on "@" are as before.
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        ProgramFixture f;
        f.otherShell = &shell;
        Program& p = f.start();
        StartFrm* main = p.startFrm.peek();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        main->Sobaka->setFocus(Qt::TabFocusReason);
        const EventLoopRun run = runInEventLoop([&] { QTest::keyClick(main->Sobaka, Qt::Key_Space); });
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY(run.boxTexts[0].startsWith(QStringLiteral("Не удалось открыть почтовую программу")));
        QVERIFY(main->isVisible());
        QCOMPARE(main->focusWidget(), main->Sobaka);
        QVERIFY(!shell.programEnded());
    }

    void otherWindowsTabOrder() {
        Session s;
        QTest::keyClicks(s.main->toTrnsl, QStringLiteral("cat"));

        // The options dialog, top to bottom.
        OptFrm* opt = s.p->optFrm.get();
        opt->showForm();
        QCOMPARE(names(tabWalk(opt)), (QStringList{"txtBoxFontSize", "labelsFontSize", "buttFontSize", "VocLoadCmb",
                                                   "OKBtn", "CancelBtn", "EnglishChk"}));
        checkWalkReachesEverything(opt);
        opt->hide();

        // The translation popup: its text only (its close button is Esc).
        TranslFrm* popup = s.p->TranslPopup.peek();
        QVERIFY(popup->isVisible());
        checkWalkReachesEverything(popup);

        // The chooser in open mode: the name box and OK beneath are passed over.
        SearchFileFrm* c = s.chooser();
        checkWalkReachesEverything(c);
        QVERIFY(!tabWalk(c).contains(c->OKBtn));
        // Tab makes the only file current and picks it, so the forward
        // button joins (and Enter starts the analysis, as a click does);
        // Space keeps it picked.
        c->flLst->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(c->goBtn->isEnabled());
        QCOMPARE(c->flLst->currentText(), c->flLst->listText(0));
        QTest::keyClick(c->flLst, Qt::Key_Space);
        QVERIFY(c->goBtn->isEnabled());
        checkWalkReachesEverything(c);

        // The word list with checked words.
        QTest::keyClick(c->flLst, Qt::Key_Return);
        WordListFrm* w = counted(s.p->wordListFrm.peek());
        QVERIFY(w && w->isVisible());
        QVERIFY(w->wordList->listCount() > 0);
        w->wordList->setSelected(0, true);
        QVERIFY(w->MarkBtn->isEnabled());
        checkWalkReachesEverything(w);

        // The chooser in save mode.
        w->SavTxtBt->click();
        SearchFileFrm* save = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* sc = qobject_cast<SearchFileFrm*>(top); sc && sc->isVisible())
                save = sc;
        QVERIFY(save);
        checkWalkReachesEverything(save);
        QVERIFY(tabWalk(save).contains(save->FlNam));
        QVERIFY(tabWalk(save).contains(save->OKBtn));
    }

    void everyControlIsNamed() {
        Session s;
        QTest::keyClicks(s.main->toTrnsl, QStringLiteral("cat"));
        SearchFileFrm* c = s.chooser();
        c->flLst->setCurrentRow(0);
        c->goBtn->click();
        const QList<QWidget*> windows{s.main, s.p->TranslPopup.peek(), c, s.p->wordListFrm.peek(), s.p->optFrm.get()};
        for (QWidget* window : windows)
            QVERIFY2(unnamedControls(window).isEmpty(),
                     qPrintable(window->objectName() + QStringLiteral(": ") + unnamedControls(window).join(' ')));
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
