// Start-up, the main window's handlers and the translation popup.
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/Twips.h"
#include "settings/OptionTexts.h"
#include "tests/support/RealMessageBox.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/OptFrm.h"
#include "windows/PopupRule.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

// Focuses the entry box first so the clicks land there. keyClicks sends each character as its own
// key press, so the box's handlers run once per letter, as when a user types.
void typeInto(StartFrm* main, const QString& text) {
    main->toTrnsl->setFocus();
    QTest::keyClicks(main->toTrnsl, text);
}

}  // namespace

// Each slot builds its own ProgramFixture, so no test sees another's drive, shell or windows. Qt
// Test runs the private slots in declaration order and feeds each slot ending in _data to the slot
// of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Starts a program on a fresh fixture drive and checks what start-up leaves behind. The
    // options file exists and is still empty, the load mode defaults to Both, and both
    // dictionaries are in the table. The main window shows at its designed inner size in twips,
    // with the word list hidden and no message given.
    void startupCreatesOptionsLoadsTableAndShowsMainWindow() {
        ProgramFixture f;
        Program& p = f.start();
        QVERIFY(QFileInfo::exists(f.drive.programFile(QStringLiteral("options"))));
        QCOMPARE(f.drive.readProgramFile(QStringLiteral("options")).size(), 0);  // created empty, not written
        QCOMPARE(p.bgn.LoadMode, QStringLiteral("Both"));
        // VocTop is one less than the combined line count. With 3 English and 2 Russian lines it
        // would be 4.
        QCOMPARE(p.translation.VocTop, qint32(englishLines().size() + russianLines().size() - 1));
        StartFrm* main = p.startFrm.peek();
        QVERIFY(main && main->isVisible());
        QCOMPARE(main->windowTitle(), QStringLiteral(" Quillmere 4.3"));
        QCOMPARE(main->width() * kTwipsPerPixel, 3405);  // the designed inner area
        QCOMPARE(main->height() * kTwipsPerPixel, 5865);
        QVERIFY(!main->EngWrdList->isVisible());
        QVERIFY(f.shell.messages.empty());
        // The windows the font sizes reach exist, hidden.
        QVERIFY(p.searchFileFrm.holds() && !p.searchFileFrm.peek()->isVisible());
        QVERIFY(p.wordListFrm.holds() && !p.wordListFrm.peek()->isVisible());
        QVERIFY(p.optFrm.holds() && !p.optFrm.peek()->isVisible());
    }

    // A second fixture gives a fresh endCalls count, so closing the window is checked on its own
    // rather than added to the Esc case.
    void escAndCloseBoxEndTheProgram() {
        ProgramFixture f;
        StartFrm* main = f.start().startFrm.peek();
        QTest::keyClick(main->toTrnsl, Qt::Key_Escape);
        QCOMPARE(f.shell.endCalls, 1);

        ProgramFixture g;
        StartFrm* main2 = g.start().startFrm.peek();
        main2->close();
        QCOMPARE(g.shell.endCalls, 1);
    }

    // With vocR-E removed before start, exactly one message names it. The file is not created in
    // its place, only English lines count towards VocTop, and the window still shows.
    void missingDictionaryIsReportedAndNothingCreated() {
        ProgramFixture f;
        QFile::remove(f.drive.programFile(QStringLiteral("vocR-E")));
        Program& p = f.start();
        QCOMPARE(f.shell.messages.size(), size_t(1));
        QVERIFY(f.shell.messages[0].text.contains(QStringLiteral("vocR-E")));
        QVERIFY(!QFileInfo::exists(f.drive.programFile(QStringLiteral("vocR-E"))));
        QCOMPARE(p.translation.VocTop, qint32(englishLines().size() - 1));
        QVERIFY(p.startFrm.peek()->isVisible());
    }

    // The main window is shown before the dictionaries are read; what is
    // typed before and while they load stays in the entry box and is answered
    // once they are in.
    void typingBeforeTheDictionariesAreInIsAnsweredAfter() {
        // The test builds the Platform and Program and calls StartProgram itself, so it can look
        // and type while start-up is still under way.
        ProgramFixture f;
        f.platform = std::make_unique<Platform>(f.drive.fs, f.shell);
        f.program = std::make_unique<Program>(*f.platform);
        Program& p = *f.program;
        p.StartProgram();
        StartFrm* main = p.startFrm.peek();
        QVERIFY(main && main->isVisible());
        // The window is already visible while startDone is false and VocLoaded is 0, so nothing
        // has been loaded yet.
        QVERIFY(!p.startDone());
        QCOMPARE(p.translation.VocLoaded, 0);
        // A request of the command line waits for the dictionaries and the
        // known words as well.
        f.drive.write(f.drive.programFile(QStringLiteral("known")), "catch ");
        // -1 means the callback has not run. When it runs it stores 1 or 0 by whether "catch" from
        // the known file is in Known. The compare right after shows that whenStarted defers the
        // callback instead of running it at once.
        int knownWhenRun = -1;
        p.whenStarted([&] { knownWhenRun = p.wordcount.Known.contains(QStringLiteral("catch")) ? 1 : 0; });
        QCOMPARE(knownWhenRun, -1);
        typeInto(main, QStringLiteral("ca"));
        // The popup may not exist yet, or may exist hidden. Both count as "no answer".
        QVERIFY(!p.TranslPopup.holds() || !p.TranslPopup.peek()->isVisible());
        // The last letter comes while the English-Russian dictionary is being
        // read: kept in the box, unanswered until the load is done.
        const QString english = f.drive.programFile(QStringLiteral("vocE-R"));
        bool typedDuringTheLoad = false;
        bool answeredDuringTheLoad = false;
        // The hook runs before each file open. It acts only on the English dictionary and only
        // once, typing a 't' mid-load and noting whether the list or popup reacted at that moment.
        f.drive.disk->beforeOpen = [&](const QString& path) {
            if (path != english || typedDuringTheLoad)
                return;
            typedDuringTheLoad = true;
            QTest::keyClick(main->toTrnsl, Qt::Key_T);
            answeredDuringTheLoad =
                main->EngWrdList->count() > 0 || (p.TranslPopup.holds() && p.TranslPopup.peek()->isVisible());
        };

        // Waits up to 5000 ms for start-up. The hook is cleared afterwards because its lambda
        // captures locals of this test.
        QTRY_VERIFY_WITH_TIMEOUT(p.startDone(), 5000);
        f.drive.disk->beforeOpen = nullptr;
        QVERIFY(typedDuringTheLoad);
        QVERIFY(!answeredDuringTheLoad);
        QCOMPARE(knownWhenRun, 1);
        // "ca" typed before the load plus the 't' typed during it gives "cat", so no key was lost.
        QCOMPARE(main->toTrnsl->text(), QStringLiteral("cat"));
        TranslFrm* popup = p.TranslPopup.peek();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->TransTxtNoScroll->toPlainText(), QStringLiteral("n кошка"));
        QCOMPARE(items(main->EngWrdList), (QStringList{"cat", "catalog", "catch"}));
        // Typing on after that is answered as it comes.
        typeInto(main, QStringLiteral("c"));
        QCOMPARE(items(main->EngWrdList), (QStringList{"catch"}));
    }

    // A dictionary that cannot be read is reported in a real message box over
    // the main window, which is already on the screen.
    void missingDictionaryIsReportedOverTheShownWindow() {
        ProgramFixture f;
        QFile::remove(f.drive.programFile(QStringLiteral("vocR-E")));
        // RealBoxShell shows real modal message boxes. otherShell points the fixture at it so
        // teardown knows which shell is in use.
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        f.otherShell = &shell;
        bool shownUnderTheBox = false;
        QTimer watch;
        // Polls every 10 ms. While a modal widget is active, it records whether the main window is
        // visible. The flag only ever turns true, so one sighting under the box is enough.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() && f.program && f.program->startFrm.peek())
                shownUnderTheBox = shownUnderTheBox || f.program->startFrm.peek()->isVisible();
        });
        watch.start(10);
        // The start runs inside runInEventLoop so the modal box can be shown and answered. The
        // exit code and box texts it returns are checked below.
        const EventLoopRun run = runInEventLoop([&] {
            f.platform = std::make_unique<Platform>(f.drive.fs, shell);
            f.program = std::make_unique<Program>(*f.platform);
            f.program->StartProgram();
        });
        watch.stop();
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY(run.boxTexts[0].contains(QStringLiteral("vocR-E")));
        QVERIFY(shownUnderTheBox);
        // Start-up still finishes after the report, with only the English dictionary loaded.
        QVERIFY(f.program->startDone());
        QCOMPARE(f.program->translation.VocTop, qint32(englishLines().size() - 1));
    }

    // At the designed font sizes the main window goes on the screen before
    // its controls are made (the entry box's first line layout sets up the
    // fonts); at other sizes, which may grow it, it is shown once grown, at
    // its final size.  Either way it ends up as a window made whole and then
    // shown: the same size, controls, places and pixels, the keyboard in
    // the entry box.
    void mainWindowArrivesBeforeItsControlsAtTheDesignedSizes_data() {
        // The empty record gives the designed sizes. The other row is four bytes in the same order
        // as the look tests' optionsRecord: size 14 for text boxes, labels and buttons, then 0.
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("shownBeforeControls");
        QTest::newRow("designed sizes") << QByteArray() << true;
        QTest::newRow("larger sizes") << QByteArray("\x0e\x0e\x0e\x00", 4) << false;
    }
    void mainWindowArrivesBeforeItsControlsAtTheDesignedSizes() {
        QFETCH(QByteArray, options);
        QFETCH(bool, shownBeforeControls);
        ProgramFixture f;
        f.drive.writeProgramFile(QStringLiteral("options"), options);
        // Whether the main window was on the screen when its first control
        // was made, and its size when it was first shown.
        struct Watch : QObject {
            // -1 until the first widget child is added. It is then set to 1 or 0 by whether the
            // main window was visible at that moment. firstShown stays empty until the first Show
            // event and then keeps that size.
            int controlMadeVisible = -1;
            QSize firstShown;
            bool eventFilter(QObject* o, QEvent* e) override {
                auto* main = qobject_cast<StartFrm*>(o);
                if (main && e->type() == QEvent::ChildAdded && controlMadeVisible < 0 &&
                    static_cast<QChildEvent*>(e)->child()->isWidgetType())
                    controlMadeVisible = main->isVisible() ? 1 : 0;
                if (main && e->type() == QEvent::Show && firstShown.isEmpty())
                    firstShown = main->size();
                // Returning false lets every event go on to its target, so watching does not
                // change start-up.
                return false;
            }
        } watch;
        // The filter is installed on the application so it sees events of the StartFrm before the
        // test can reach it. It is removed as soon as start-up returns.
        qApp->installEventFilter(&watch);
        Program& p = f.start();
        qApp->removeEventFilter(&watch);
        StartFrm* main = p.startFrm.peek();
        QCOMPARE(watch.controlMadeVisible, shownBeforeControls ? 1 : 0);
        QCOMPARE(watch.firstShown, main->size());
        // Only the larger sizes grow the window, so growth above 1.0 must match the row that shows
        // the window late.
        QCOMPARE(main->growth() > 1.0, !shownBeforeControls);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(main->toTrnsl));

        // The same window made whole before it is shown.
        auto* whole = new StartFrm(p.translation, p.bgn, p.fs(), p.shell());
        const std::unique_ptr<StartFrm> wholeOwner(whole);
        whole->applyFontSizes(fontSizesOf(p.bgn.Options));
        whole->show();
        QVERIFY(QTest::qWaitForWindowExposed(whole));
        QCOMPARE(whole->size(), main->size());
        // Direct children are compared pairwise in creation order by name, geometry and
        // visibility. A difference in order or count fails here.
        const QList<QWidget*> mine = main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const QList<QWidget*> theirs = whole->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(mine.size(), theirs.size());
        for (qsizetype i = 0; i < mine.size(); ++i) {
            QCOMPARE(mine[i]->objectName(), theirs[i]->objectName());
            QCOMPARE(mine[i]->geometry(), theirs[i]->geometry());
            QCOMPARE(mine[i]->isVisible(), theirs[i]->isVisible());
        }
        // Focus is cleared on both windows so focus drawing cannot make the two grabs differ.
        main->toTrnsl->clearFocus();
        whole->toTrnsl->clearFocus();
        QCOMPARE(main->grab().toImage(), whole->grab().toImage());
    }

    void unopenableOptionsFileGivesMessageAndDefaults() {
        ProgramFixture f;
        // A folder at the options path makes opening it fail. Start-up must report it once and
        // fall back to size 8 and Both.
        QDir().mkpath(f.drive.programFile(QStringLiteral("options")));  // a folder in its place
        Program& p = f.start();
        QCOMPARE(f.shell.messages.size(), size_t(1));
        QVERIFY(f.shell.messages[0].text.contains(QStringLiteral("настроек")));
        QCOMPARE(p.bgn.Options.TextBoxFontSize, quint8(8));
        QCOMPARE(p.bgn.LoadMode, QStringLiteral("Both"));
        QVERIFY(p.startFrm.peek()->isVisible());
    }

    void typingShowsListAndPopupBesideTheWindow() {
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* main = p.startFrm.peek();
        // Positions are in twips. The popup is expected 20 twips to the right of the window's
        // right edge, at the same top.
        setTwLeft(main, 1500);
        setTwTop(main, 900);
        typeInto(main, QStringLiteral("cat"));
        QVERIFY(main->EngWrdList->isVisible());
        QCOMPARE(items(main->EngWrdList), (QStringList{"cat", "catalog", "catch"}));
        TranslFrm* popup = p.TranslPopup.peek();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->TransTxtNoScroll->toPlainText(), QStringLiteral("n кошка"));
        QCOMPARE(twLeft(popup), 1500 + twWidth(main) + 20);
        QCOMPARE(twTop(popup), 900);
        // As high as the rule says, or as the laid-out text needs where that is more.
        const int h = 250 + qRound(2.8 * 7);
        const int needed = textHeightPx(popup->TransTxtNoScroll) * kTwipsPerPixel;
        QCOMPARE(twHeight(popup->TransTxtNoScroll), qMax(h, needed));
        QCOMPARE(twHeight(popup), qMax(h, needed) + 300);
        QCOMPARE(twWidth(popup->BrdRect), twWidth(popup));
        QCOMPARE(twHeight(popup->BrdRect), twHeight(popup));
    }

    void typingHidesTheInformationPopup() {
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* main = p.startFrm.peek();
        // Clicking QuestLbl shows the information popup. One typed letter must hide it again.
        QTest::mouseClick(main->QuestLbl, Qt::LeftButton);
        QVERIFY(p.InfoPopup.peek()->isVisible());
        typeInto(main, QStringLiteral("d"));
        QVERIFY(!p.InfoPopup.peek()->isVisible());
    }

    void downArrowCopiesFirstItemKeepingTheList() {
        ProgramFixture f;
        StartFrm* main = f.start().startFrm.peek();
        typeInto(main, QStringLiteral("cat"));
        // Down moves focus to the list at row 0. The box keeps "cat" because the first item
        // already equals the typed text, and the items stay unchanged.
        QTest::keyClick(main->toTrnsl, Qt::Key_Down);
        QCoreApplication::processEvents();  // the list's got-focus comes after the key's handler
        QCOMPARE(main->EngWrdList->currentRow(), 0);
        QCOMPARE(main->toTrnsl->text(), QStringLiteral("cat"));
        QCOMPARE(items(main->EngWrdList), (QStringList{"cat", "catalog", "catch"}));

        // Down on another item copies it; Up on the first returns to the box.
        QTest::keyClick(main->EngWrdList, Qt::Key_Down);
        QCOMPARE(main->toTrnsl->text(), QStringLiteral("catalog"));
        QCOMPARE(items(main->EngWrdList), (QStringList{"cat", "catalog", "catch"}));
        // Up on the first item returns to the box. selStart 3 is the length of "cat", so the caret
        // sits at its end.
        QTest::keyClick(main->EngWrdList, Qt::Key_Up);
        QCOMPARE(main->toTrnsl->text(), QStringLiteral("cat"));
        QCOMPARE(main->toTrnsl->selStart(), 3);
        // The window's focus child, whether or not the window is active.
        QCOMPARE(main->focusWidget(), static_cast<QWidget*>(main->toTrnsl));
        // Back in the box, the list has no current item left.
        QCOMPARE(main->EngWrdList->currentText(), QString());
    }

    void enterAndDoubleClickTakeTheItem() {
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* main = p.startFrm.peek();
        typeInto(main, QStringLiteral("ca"));
        main->EngWrdList->setFocus();
        // Row 2 of the list for "ca" is "catch". Return copies it, puts the caret at 5 (its
        // length), shows its translation and keeps the list visible.
        main->EngWrdList->setCurrentRow(2);
        QCoreApplication::processEvents();
        QTest::keyClick(main->EngWrdList, Qt::Key_Return);
        QCOMPARE(main->toTrnsl->text(), QStringLiteral("catch"));
        QCOMPARE(main->toTrnsl->selStart(), 5);
        QCOMPARE(p.TranslPopup.peek()->TransTxtNoScroll->toPlainText(), QStringLiteral("v ловить"));
        QVERIFY(main->EngWrdList->isVisible());

        // Typing over a full selection replaces the text, so the list is rebuilt for "ban" alone.
        main->toTrnsl->selectAll();
        QTest::keyClicks(main->toTrnsl, QStringLiteral("ban"));
        QCOMPARE(items(main->EngWrdList), (QStringList{"bank", "bankbook"}));
        // A first click selects and focuses the list; the double click follows.
        const QRect r = main->EngWrdList->visualItemRect(main->EngWrdList->item(1));
        QTest::mouseClick(main->EngWrdList->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
        QCOMPARE(main->toTrnsl->text(), QStringLiteral("bankbook"));
        // The double click takes the item and hides the list. selStart 8 is the length of
        // "bankbook".
        QTest::mouseDClick(main->EngWrdList->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
        QCOMPARE(main->toTrnsl->text(), QStringLiteral("bankbook"));
        QCOMPARE(main->toTrnsl->selStart(), 8);
        QVERIFY(!main->EngWrdList->isVisible());
        QCOMPARE(p.TranslPopup.peek()->TransTxtNoScroll->toPlainText(), QStringLiteral("n банковская книжка"));
    }

    void browseLabelHidesWindowAndPopupAndPlacesChooser() {
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* main = p.startFrm.peek();
        setTwLeft(main, 3000);
        setTwTop(main, 600);
        typeInto(main, QStringLiteral("dog"));
        SearchFileFrm* firstChooser = p.searchFileFrm.peek();
        // The browse click hides the main window and its popup. It shows a new chooser, whose
        // pointer differs from the one made at start-up, at the main window's twip position.
        QTest::mouseClick(main->BrwsLabel, Qt::LeftButton);
        QVERIFY(!main->isVisible());
        QVERIFY(!p.TranslPopup.peek()->isVisible());
        SearchFileFrm* chooser = p.searchFileFrm.peek();
        QVERIFY(chooser != firstChooser);
        QVERIFY(chooser->isVisible());
        QCOMPARE(twLeft(chooser), 3000);
        QCOMPARE(twTop(chooser), 600);
    }

    void browseLabelLeavesTheInformationPopup() {
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* main = p.startFrm.peek();
        QTest::mouseClick(main->QuestLbl, Qt::LeftButton);
        QTest::mouseClick(main->BrwsLabel, Qt::LeftButton);
        // The information popup stays up after the browse click, unlike the translation popup.
        QVERIFY(p.InfoPopup.peek()->isVisible());
    }

    // Variant 0 is the main window and 1 the word list. Heights are in twips. On the main window
    // the popup is the box plus 300, and 3482 characters round up to 10000 while 3483 scroll. On
    // the word list 3482 keeps 9999.6, and at 3500 the popup is the box plus 200.
    void popupRule_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<double>("box");
        QTest::addColumn<double>("popup");
        QTest::newRow("main 100 chars") << 0 << 100 << false << 530.0 << 830.0;
        QTest::newRow("main 3482 chars rounds to 10000") << 0 << 3482 << false << 10000.0 << 10300.0;
        QTest::newRow("main 3483 chars scrolls") << 0 << 3483 << true << 10000.0 << 10300.0;
        QTest::newRow("list 3000 chars") << 1 << 3000 << false << 8650.0 << 8950.0;
        QTest::newRow("list 3482 chars keeps fraction") << 1 << 3482 << false << 9999.6 << 10299.6;
        QTest::newRow("list 3500 chars scrolls") << 1 << 3500 << true << 11500.0 << 11700.0;
    }
    void popupRule() {
        QFETCH(int, variant);
        QFETCH(int, length);
        const PopupLayout l = translationLayout(variant ? PopupVariant::WordList : PopupVariant::MainWindow, length);
        QTEST(l.scroll, "scroll");
        QFETCH(double, box);
        QFETCH(double, popup);
        // Heights are compared within 1e-6 rather than exactly because the word list rule keeps
        // fractions such as 9999.6.
        QVERIFY(qAbs(l.boxHeight - box) < 1e-6);
        QVERIFY(qAbs(l.popupHeight - popup) < 1e-6);
    }

    // The rows cover a single word, many CRLF lines, long text that must wrap, and text near the
    // length where scrolling starts.
    void popupShowsEveryLineOfItsText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one word") << QStringLiteral("n кошка");
        QTest::newRow("many short lines") << QStringLiteral("1. n бег\r\n").repeated(14);
        QTest::newRow("long wrapped article")
            << (QStringLiteral("compound a составной, сложный; ") + QString(40, QLatin1Char('x')) + QLatin1Char(' '))
                   .repeated(9);
        QTest::newRow("near the scrolling limit")
            << (QStringLiteral("word\r\n") + QString(60, u'ш') + QLatin1Char(' ')).repeated(20);
    }
    void popupShowsEveryLineOfItsText() {
        QFETCH(QString, text);
        TranslFrm popup;
        QWidget caller;
        caller.setGeometry(10, 10, 100, 100);
        // One popup is reused for both variants. This checks that a second showTranslation re-lays
        // it out rather than keeping the first size.
        for (PopupVariant v : {PopupVariant::MainWindow, PopupVariant::WordList}) {
            showTranslation(&popup, &caller, text, v);
            QCoreApplication::processEvents();
            // Whichever box is visible carries the text. The height check allows one twip of
            // rounding and is waived when the scrolling box is used.
            MultiLineBox* box = popup.TransTxtScroll->isVisible() ? popup.TransTxtScroll : popup.TransTxtNoScroll;
            const PopupLayout rule = translationLayout(v, text.size());
            QVERIFY(twHeight(box) >= qMin(rule.boxHeight, 10000.0) - 1 || popup.TransTxtScroll->isVisible());
            QCOMPARE(twHeight(&popup), twHeight(box) + 300);
            if (box == popup.TransTxtNoScroll)  // no line hidden where nothing scrolls
                QCOMPARE(box->verticalScrollBar()->maximum(), 0);
            // Never below the screen's bottom.
            const QRect screen = caller.screen()->availableGeometry();
            QVERIFY(popup.frameGeometry().bottom() <= screen.bottom());
        }
    }

    void popupStaysOnTheScreen() {
        TranslFrm popup;
        QWidget caller;
        const QRect screen = caller.screen()->availableGeometry();
        // Near the right edge: the popup goes to the window's left.
        caller.setGeometry(screen.right() - 250, screen.top() + 20, 230, 390);
        caller.show();
        showTranslation(&popup, &caller, QStringLiteral("n кошка"), PopupVariant::MainWindow);
        QVERIFY(popup.frameGeometry().right() <= screen.right());
        QCOMPARE(twLeft(&popup) + twWidth(&popup) + 20, twLeft(&caller));
        // Low on the screen with a long text: the popup moves up, whole, and
        // scrolls only a text higher than the screen.
        caller.move(screen.left() + 10, screen.bottom() - 200);
        // 250 repeats must fit without scrolling, while 2000 exceed the screen and scroll. Either
        // way the popup stays within the screen's top and bottom and starts above the caller.
        for (int repeats : {250, 2000}) {
            showTranslation(&popup, &caller, QStringLiteral("2. v бежать ").repeated(repeats), PopupVariant::WordList);
            QCOMPARE(popup.TransTxtScroll->isVisible(), repeats == 2000);
            QVERIFY(popup.frameGeometry().bottom() <= screen.bottom());
            QVERIFY(popup.frameGeometry().top() >= screen.top());
            QVERIFY(popup.frameGeometry().top() < caller.frameGeometry().top());
        }
    }

    void longTranslationGoesToScrollingBoxAndPlainKeepsItsText() {
        TranslFrm popup;
        QWidget caller;
        // Showing a short text first checks that the long text goes only to the scrolling box and
        // leaves the plain box's text as it was.
        showTranslation(&popup, &caller, QStringLiteral("short"), PopupVariant::MainWindow);
        const QString longText(3483, QLatin1Char('x'));
        showTranslation(&popup, &caller, longText, PopupVariant::MainWindow);
        QVERIFY(popup.TransTxtScroll->isVisible());
        QCOMPARE(popup.TransTxtScroll->toPlainText(), longText);
        // The designed 10000 / 10300, or less where the screen is lower.
        const int room = caller.screen()->availableGeometry().height() * kTwipsPerPixel;
        const int popupHeight = qMin(10300, room);
        QCOMPARE(twHeight(popup.TransTxtScroll), popupHeight - 300);
        QCOMPARE(twHeight(&popup), popupHeight);
        QCOMPARE(popup.TransTxtNoScroll->toPlainText(), QStringLiteral("short"));
        QCOMPARE(twHeight(popup.BrdRect), popupHeight);
        // Esc in the scrolling box hides the popup.
        QTest::keyClick(popup.TransTxtScroll, Qt::Key_Escape);
        QVERIFY(!popup.isVisible());
    }
};

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
