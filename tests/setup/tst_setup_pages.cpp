// The installer's wizard pages and folder chooser.
#include <QtTest>

#include "platform/ui/DriveFolderLists.h"
#include "platform/ui/Twips.h"
#include "tests/setup/SetupRig.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/RealMessageBox.h"

using namespace quill;
using namespace quill::test;

// Each slot builds its own SetupRig, so pages, the chooser, drives and recorded messages start
// fresh.
class SetupPagesTest : public QObject {
    Q_OBJECT
private slots:
    void forwardAndBackPlacePages();
    void givingUpEndsInstaller_data();
    void givingUpEndsInstaller();
    void agreementQuestion_data();
    void agreementQuestion();
    void chosenFolderGivesTarget_data();
    void chosenFolderGivesTarget();
    void browseStartsAtTarget_data();
    void browseStartsAtTarget();
    void unreadableDriveReturnsToC_data();
    void unreadableDriveReturnsToC();
    void chooserCancelAndCloseBox();
    void highlightedFolderIsChosen_data();
    void highlightedFolderIsChosen();
    void escOnFolderPageOpensNothing();
    void realAgreementQuestionKeepsTheInstaller();
    void enterGoesForward();
    void unopenableFolderIsNamed();
    void tabReachesEveryControl();
};

void SetupPagesTest::tabReachesEveryControl() {
    // Each page and the folder chooser, walked with Tab alone from the
    // control that has the focus when it opens; every control is named.
    SetupRig rig;
    // Browse is pressed first so that the chooser exists and can be walked with the three pages.
    Frm2* folderPage = rig.toFolderPage();
    folderPage->BrwsBtn->click();
    FldrFrm* chooser = rig.installer.fldrFrm.get();
    const QList<QWidget*> windows{rig.installer.mainFrm.get(), rig.installer.frm1.get(), folderPage, chooser};
    for (QWidget* window : windows) {
        // Every control must have an object name, and the failure text lists those that do not.
        QVERIFY2(unnamedControls(window).isEmpty(),
                 qPrintable(window->objectName() + QStringLiteral(": ") + unnamedControls(window).join(' ')));
        window->show();
        // The walk starts at whatever control has focus when the window opens. Both directions are
        // checked: every usable control is reached, and nothing else is landed on.
        const QList<QWidget*> walked = tabWalk(window);
        const QList<QWidget*> usable = usableControls(window);
        QVERIFY(!usable.isEmpty());
        for (QWidget* w : usable)
            QVERIFY2(walked.contains(w), qPrintable(window->objectName() + QStringLiteral(": ") + w->objectName()));
        for (QWidget* w : walked)
            QVERIFY2(usable.contains(w),
                     qPrintable(window->objectName() + QStringLiteral(" lands on ") + w->objectName()));
        // Hiding each window before the next keeps only one of them active during a walk.
        window->hide();
    }
    // The folder page goes down and along: folder, browse, then the buttons.
    folderPage->show();
    folderPage->FldTxt->setFocus();
    QList<QWidget*> order = tabWalk(folderPage);
    QCOMPARE(order, (QList<QWidget*>{folderPage->FldTxt, folderPage->BrwsBtn, folderPage->CnclBtn, folderPage->BackBtn,
                                     folderPage->FwdBtn}));
}

void SetupPagesTest::unopenableFolderIsNamed() {
    SetupRig rig;
    rig.mkdir(QStringLiteral("C:\\Apps\\Gone"));
    Frm2* page = rig.toFolderPage();
    page->FldTxt->setTextFromCode(QStringLiteral("C:\\Apps"));
    page->BrwsBtn->click();
    FldrFrm* chooser = rig.installer.fldrFrm.get();
    QCOMPARE(chooser->foldList->path(), QStringLiteral("C:\\Apps"));
    // Matched by ending, so whatever the list shows before the name does not matter.
    QListWidgetItem* gone = chooser->foldList->findItems(QStringLiteral("Gone"), Qt::MatchEndsWith).value(0);
    QVERIFY(gone);
    // The folder is deleted on the host after it was listed, so opening it must fail.
    QDir(rig.host(QStringLiteral("C:\\Apps\\Gone"))).removeRecursively();
    chooser->foldList->setCurrentItem(gone);
    QTest::keyClick(chooser->foldList, Qt::Key_Return);  // opens the folder, accepts nothing
    // Exactly one error, naming the full path, while the chooser stays open on C:\Apps.
    QCOMPARE(rig.shell.messages.size(), size_t(1));
    QVERIFY(rig.shell.messages.front().text.contains(QStringLiteral("C:\\Apps\\Gone")));
    QCOMPARE(rig.shell.messages.front().icon, MsgIcon::Error);
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->foldList->path(), QStringLiteral("C:\\Apps"));
}

void SetupPagesTest::realAgreementQuestionKeepsTheInstaller() {
    // "Нет уж!" in a real message box, answered OK by the Enter key, while the
    // agreement page is visible: Setup keeps running on that page.
    RealBoxShell shell(QStringLiteral("Setup"));
    SetupRig rig(&shell);
    rig.installer.StartSetup();
    rig.installer.mainFrm->FwdBtn->click();
    Frm1* agreement = rig.installer.frm1.get();
    // The real box is answered by the helper's default key, which accepts OK here.
    const EventLoopRun run = runInEventLoop([&] { agreement->CnclBtn->click(); });
    QCOMPARE(run.exitCode, 42);
    QCOMPARE(run.boxTexts.size(), 1);
    QVERIFY(run.boxTexts[0].startsWith(QStringLiteral("Да ладно вам!")));
    QVERIFY(agreement->isVisible());
    QVERIFY(!shell.programEnded());

    // Escape on the same question is Cancel: the installer ends.
    const EventLoopRun cancelled = runInEventLoop([&] { agreement->CnclBtn->click(); }, Qt::Key_Escape);
    QCOMPARE(cancelled.boxTexts.size(), 1);
    QVERIFY(shell.programEnded());
}

void SetupPagesTest::enterGoesForward() {
    SetupRig rig;
    rig.installer.StartSetup();
    MainFrm* welcome = rig.installer.mainFrm.get();
    // Return on the welcome page goes forward, and the keypad Enter on the agreement page does
    // too.
    QTest::keyClick(welcome, Qt::Key_Return);
    QVERIFY(!welcome->isVisible());
    Frm1* agreement = rig.installer.frm1.get();
    QVERIFY(agreement->isVisible());
    QTest::keyClick(agreement, Qt::Key_Enter);
    QVERIFY(rig.installer.frm2.get()->isVisible());
    // With the focus on another button, Enter presses that one.
    Frm2* folder = rig.installer.frm2.get();
    // With focus on Back, Return presses Back instead of the default Forward.
    folder->BackBtn->setFocus();
    QTest::keyClick(folder, Qt::Key_Return);
    QVERIFY(!folder->isVisible());
    QVERIFY(agreement->isVisible());
}

void SetupPagesTest::forwardAndBackPlacePages() {
    SetupRig rig;
    rig.installer.StartSetup();
    MainFrm* welcome = rig.installer.mainFrm.get();
    QVERIFY(welcome->isVisible());
    QCOMPARE(welcome->windowTitle(), QStringLiteral("  Установка  Quillmere 4.3"));
    // Positions are set in twips; each next page must open at the same place.
    setTwLeft(welcome, 1500);
    setTwTop(welcome, 900);

    welcome->FwdBtn->click();
    Frm1* agreement = rig.installer.frm1.get();
    QVERIFY(!welcome->isVisible());
    QVERIFY(agreement->isVisible());
    QCOMPARE(twLeft(agreement), 1500);
    QCOMPARE(twTop(agreement), 900);
    // The agreement text is empty and disabled, so it cannot take input.
    QCOMPARE(agreement->LicenseTxt->toPlainText(), QString());
    QVERIFY(!agreement->LicenseTxt->isEnabled());

    setTwLeft(agreement, 2400);
    setTwTop(agreement, 1200);
    agreement->FwdBtn->click();
    Frm2* folder = rig.installer.frm2.get();
    QVERIFY(!agreement->isVisible());
    QVERIFY(folder->isVisible());
    QCOMPARE(twLeft(folder), 2400);
    QCOMPARE(twTop(folder), 1200);
    // The first offer keeps the closing backslash.
    QCOMPARE(folder->FldTxt->text(), QStringLiteral("C:\\Program Files\\Quillmere\\"));

    // Back shows the agreement page where it was left.
    setTwLeft(folder, 3000);
    folder->BackBtn->click();
    QVERIFY(!folder->isVisible());
    QVERIFY(agreement->isVisible());
    QCOMPARE(twLeft(agreement), 2400);
    QCOMPARE(twTop(agreement), 1200);

    // The chooser opens where the folder page stands.
    agreement->FwdBtn->click();
    // Going forward again puts the folder page at the agreement page's 2400, not at its own
    // earlier 3000.
    QCOMPARE(twLeft(folder), 2400);
    folder->BrwsBtn->click();
    FldrFrm* chooser = rig.installer.fldrFrm.get();
    QVERIFY(!folder->isVisible());
    QVERIFY(chooser->isVisible());
    // The chooser takes the folder page's place, and the folder page is hidden while it is open.
    QCOMPARE(twLeft(chooser), 2400);
    QCOMPARE(twTop(chooser), 1200);
    QCOMPARE(rig.shell.endCalls, 0);
}

// The five ways of giving up that must end the installer at once.
enum class GiveUp { WelcomeCancel, WelcomeCloseBox, AgreementCloseBox, FolderCancel, FolderCloseBox };

void SetupPagesTest::givingUpEndsInstaller_data() {
    QTest::addColumn<GiveUp>("way");
    QTest::newRow("welcome page Отмена") << GiveUp::WelcomeCancel;
    QTest::newRow("welcome page close box") << GiveUp::WelcomeCloseBox;
    QTest::newRow("agreement page close box") << GiveUp::AgreementCloseBox;
    QTest::newRow("folder page Отмена") << GiveUp::FolderCancel;
    QTest::newRow("folder page close box") << GiveUp::FolderCloseBox;
}

void SetupPagesTest::givingUpEndsInstaller() {
    QFETCH(GiveUp, way);
    SetupRig rig;
    // A program file is shipped, so the checks below show that nothing was copied.
    rig.drive.writeProgramFile(shipped::programFile(), "program");
    rig.installer.StartSetup();
    switch (way) {
        case GiveUp::WelcomeCancel:
            rig.installer.mainFrm->CnclBtn->click();
            break;
        case GiveUp::WelcomeCloseBox:
            SetupRig::closeBox(rig.installer.mainFrm.get());
            break;
        case GiveUp::AgreementCloseBox:
            rig.installer.mainFrm->FwdBtn->click();
            SetupRig::closeBox(rig.installer.frm1.get());
            break;
        case GiveUp::FolderCancel:
            rig.toFolderPage()->CnclBtn->click();
            break;
        case GiveUp::FolderCloseBox:
            SetupRig::closeBox(rig.toFolderPage());
            break;
    }
    QCOMPARE(rig.shell.endCalls, 1);
    // Giving up asks no question and creates no folder.
    QVERIFY(rig.shell.messages.empty());
    QVERIFY(!QFileInfo::exists(rig.host(QStringLiteral("C:\\Program Files"))));
}

void SetupPagesTest::agreementQuestion_data() {
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("OK stays on the page") << MsgAnswer::Ok << false;
    QTest::newRow("Cancel ends the installer") << MsgAnswer::Cancel << true;
}

void SetupPagesTest::agreementQuestion() {
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, ends);
    SetupRig rig;
    rig.installer.StartSetup();
    rig.installer.mainFrm->FwdBtn->click();
    Frm1* agreement = rig.installer.frm1.get();
    // The queued answer is given to the next message box, which is the question raised by Cancel.
    rig.shell.answers.push_back(answer);
    agreement->CnclBtn->click();

    QCOMPARE(rig.shell.messages.size(), size_t(1));
    const ShownMessage& m = rig.shell.messages.front();
    QCOMPARE(m.text, QStringLiteral("Да ладно вам! никакого ущерба не может быть в принципе. Это я так, для порядка "
                                    "написал. Может все таки поставим?"));
    QCOMPARE(m.title, QString());
    QCOMPARE(m.icon, MsgIcon::None);
    QCOMPARE(m.buttons, MsgButtons::OkCancel);
    QCOMPARE(rig.shell.endCalls, ends ? 1 : 0);
    if (!ends) {
        QVERIFY(agreement->isVisible());
        // OK leaves the folder page unmade.
        QVERIFY(!rig.installer.frm2.holds());
    }
}

void SetupPagesTest::chosenFolderGivesTarget_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("byEsc");
    // "Quillmere\" is added unless the chosen path already contains "Quillmere" in that exact
    // case. It stays as is even inside "Quillmere4", while "quillmere" gets it added. A drive root
    // gets no doubled backslash.
    QTest::newRow("drive root") << "D:\\"
                                << "D:\\Quillmere\\" << false;
    QTest::newRow("any other folder") << "D:\\Games"
                                      << "D:\\Games\\Quillmere\\" << false;
    QTest::newRow("path holding Quillmere") << "D:\\Games\\Quillmere"
                                            << "D:\\Games\\Quillmere" << false;
    QTest::newRow("Quillmere inside a name") << "D:\\Quillmere4\\Data"
                                             << "D:\\Quillmere4\\Data" << false;
    QTest::newRow("quillmere in other case") << "D:\\quillmere"
                                             << "D:\\quillmere\\Quillmere\\" << false;
    // Esc in the chooser accepts like OK.
    QTest::newRow("Esc accepts the folder") << "D:\\Games"
                                            << "D:\\Games\\Quillmere\\" << true;
}

void SetupPagesTest::chosenFolderGivesTarget() {
    QFETCH(QString, chosen);
    QFETCH(QString, target);
    QFETCH(bool, byEsc);
    SetupRig rig;
    // D maps to the host folder "d", under which the row folders are made.
    rig.mapDrive(u'D', QStringLiteral("d"));
    for (const char* f : {"Games/Quillmere", "Quillmere4/Data", "quillmere"})
        QDir().mkpath(rig.drive.root() + QStringLiteral("/d/") + QLatin1String(f));
    Frm2* page = rig.toFolderPage();
    page->BrwsBtn->click();
    FldrFrm* chooser = rig.installer.fldrFrm.get();
    // The drive is chosen first, then the path on it.
    QVERIFY(chooser->ChooseDrv->setDrive(QStringLiteral("D:")));
    QVERIFY(chooser->foldList->setPath(chosen));
    QCOMPARE(chooser->foldList->path(), chosen);

    if (byEsc)
        QTest::keyClick(chooser, Qt::Key_Escape);
    else
        chooser->OKBtn->click();
    QCOMPARE(page->FldTxt->text(), target);
    QVERIFY(!chooser->isVisible());
    QVERIFY(page->isVisible());
    QVERIFY(rig.shell.messages.empty());
}

void SetupPagesTest::browseStartsAtTarget_data() {
    QTest::addColumn<QString>("fldTxt");
    QTest::addColumn<QString>("folderList");
    QTest::addColumn<QString>("driveList");
    // An existing folder opens as it is.
    QTest::newRow("existing folder") << "C:\\Apps\\Quillmere"
                                     << "C:\\Apps\\Quillmere"
                                     << "c:";
    QTest::newRow("missing folder stays where it was") << "C:\\Program Files\\Quillmere\\"
                                                       << "C:\\"
                                                       << "c:";
    QTest::newRow("folder on another drive: its current folder") << "D:\\Games"
                                                                 << "D:\\"
                                                                 << "d:";
    QTest::newRow("missing folder on another drive") << "D:\\Nope\\Quillmere\\"
                                                     << "D:\\"
                                                     << "d:";
    QTest::newRow("no drive in the text") << "Quillmere"
                                          << "C:\\"
                                          << "c:";
}

void SetupPagesTest::browseStartsAtTarget() {
    QFETCH(QString, fldTxt);
    QFETCH(QString, folderList);
    QFETCH(QString, driveList);
    SetupRig rig;
    rig.mkdir(QStringLiteral("C:\\Apps\\Quillmere"));
    rig.mapDrive(u'D', QStringLiteral("d"));
    QDir().mkpath(rig.drive.root() + QStringLiteral("/d/Games"));
    Frm2* page = rig.toFolderPage();
    page->FldTxt->setTextFromCode(fldTxt);
    page->BrwsBtn->click();
    FldrFrm* chooser = rig.installer.fldrFrm.get();
    QCOMPARE(chooser->foldList->path(), folderList);
    // The drive list text only has to start with the lower-case letter and colon.
    QVERIFY2(chooser->ChooseDrv->drive().startsWith(driveList), qPrintable(chooser->ChooseDrv->drive()));
    // Opening the chooser leaves the folder text as it was.
    QCOMPARE(page->FldTxt->text(), fldTxt);
}

void SetupPagesTest::unreadableDriveReturnsToC_data() {
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("text");
    // Drive A gives its own message; any other unreadable letter gives the general one.
    QTest::newRow("floppy drive without a disk") << QChar(u'A') << QStringLiteral("Воткни дискету!");
    QTest::newRow("other unreadable drive") << QChar(u'E') << QStringLiteral("Диск не читается");
}

void SetupPagesTest::unreadableDriveReturnsToC() {
    QFETCH(QChar, letter);
    QFETCH(QString, text);
    SetupRig rig;
    rig.mapDrive(u'D', QStringLiteral("d"));
    // The letter is mapped to a host folder that does not exist and marked unreadable.
    rig.mapDrive(letter, QStringLiteral("no-such-folder"), false);
    rig.toFolderPage()->BrwsBtn->click();
    FldrFrm* chooser = rig.installer.fldrFrm.get();
    QVERIFY(chooser->ChooseDrv->setDrive(QStringLiteral("D:")));
    QCOMPARE(chooser->foldList->path(), QStringLiteral("D:\\"));

    // Choosing the drive still reports true. The error box follows, and both lists go back to C,
    // leaving D behind.
    QVERIFY(chooser->ChooseDrv->setDrive(QString(letter) + QLatin1Char(':')));
    QCOMPARE(rig.shell.messages.size(), size_t(1));
    QCOMPARE(rig.shell.messages.front().text, text);
    QCOMPARE(rig.shell.messages.front().title, QStringLiteral("OOPS!"));
    QCOMPARE(rig.shell.messages.front().icon, MsgIcon::Error);
    QCOMPARE(rig.shell.messages.front().buttons, MsgButtons::Ok);
    QVERIFY(chooser->ChooseDrv->drive().startsWith(QLatin1String("c:")));
    QCOMPARE(chooser->foldList->path(), QStringLiteral("C:\\"));
    QVERIFY(chooser->isVisible());
    QCOMPARE(rig.shell.endCalls, 0);
}

void SetupPagesTest::chooserCancelAndCloseBox() {
    SetupRig rig;
    rig.mkdir(QStringLiteral("C:\\Games"));
    Frm2* page = rig.toFolderPage();
    page->BrwsBtn->click();
    FldrFrm* chooser = rig.installer.fldrFrm.get();
    QVERIFY(chooser->foldList->setPath(QStringLiteral("C:\\Games")));
    // Cancel keeps the folder text, even though C:\Games was opened.
    chooser->CnclBtn->click();
    QVERIFY(!chooser->isVisible());
    QVERIFY(page->isVisible());
    QCOMPARE(page->FldTxt->text(), QStringLiteral("C:\\Program Files\\Quillmere\\"));

    // Shown again, the same chooser keeps its folder.
    page->BrwsBtn->click();
    // Browse shows the same chooser object again, still on C:\Games.
    QCOMPARE(rig.installer.fldrFrm.get(), chooser);
    QCOMPARE(chooser->foldList->path(), QStringLiteral("C:\\Games"));

    // The close box returns to the folder page; the next use makes it anew.
    QPointer<FldrFrm> closed = chooser;
    SetupRig::closeBox(chooser);
    QVERIFY(page->isVisible());
    QCOMPARE(page->FldTxt->text(), QStringLiteral("C:\\Program Files\\Quillmere\\"));
    // The closed chooser is deleted later by the event loop, so QTRY waits for the pointer to
    // clear.
    QTRY_VERIFY(closed.isNull());
    page->BrwsBtn->click();
    // The new chooser starts at C:\, because the default folder does not exist.
    QCOMPARE(rig.installer.fldrFrm->foldList->path(), QStringLiteral("C:\\"));
    QCOMPARE(rig.shell.endCalls, 0);
}

void SetupPagesTest::highlightedFolderIsChosen_data() {
    QTest::addColumn<QString>("row");  // the row clicked, as the list shows it
    QTest::addColumn<bool>("byEsc");
    QTest::addColumn<QString>("target");
    QTest::newRow("sub-folder, OK") << "Документы" << false << "C:\\Apps\\Документы\\Quillmere\\";
    QTest::newRow("sub-folder, Esc") << "Документы" << true << "C:\\Apps\\Документы\\Quillmere\\";
    // The drive root is listed above the folders in lower case.
    QTest::newRow("the drive's root above") << "c:\\" << false << "C:\\Quillmere\\";
}

void SetupPagesTest::highlightedFolderIsChosen() {
    // A folder highlighted with the mouse, not opened, is what OK (or Esc)
    // installs into; the list itself stays on the folder it shows.
    QFETCH(QString, row);
    QFETCH(bool, byEsc);
    QFETCH(QString, target);
    SetupRig rig;
    rig.mkdir(QStringLiteral("C:\\Apps\\Документы"));
    rig.mkdir(QStringLiteral("C:\\Apps\\Games"));
    Frm2* page = rig.toFolderPage();
    page->FldTxt->setTextFromCode(QStringLiteral("C:\\Apps"));
    page->BrwsBtn->click();
    FldrFrm* chooser = rig.installer.fldrFrm.get();
    // The mouse click below needs the chooser laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    FolderListBox* list = chooser->foldList;
    QCOMPARE(list->path(), QStringLiteral("C:\\Apps"));
    QListWidgetItem* item = list->findItems(row, Qt::MatchEndsWith).value(0);
    QVERIFY(item);
    // Precondition: the click must change the current row.
    QVERIFY(item != list->currentItem());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(list->currentItem(), item);
    // Highlighting a row only selects it; the list does not open it.
    QCOMPARE(list->path(), QStringLiteral("C:\\Apps"));

    if (byEsc)
        QTest::keyClick(list, Qt::Key_Escape);
    else
        QTest::mouseClick(chooser->OKBtn, Qt::LeftButton);
    QVERIFY(!chooser->isVisible());
    QVERIFY(page->isVisible());
    QCOMPARE(page->FldTxt->text(), target);
}

void SetupPagesTest::escOnFolderPageOpensNothing() {
    // Esc on the folder page opened the chooser, whose Esc accepts and comes
    // back, so each press went to the other window.  Now the folder page
    // stays as it is, wherever the focus is.
    SetupRig rig;
    Frm2* page = rig.toFolderPage();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // Escape is tried with focus on the Forward button, the text field and Browse.
    for (QWidget* focus : QList<QWidget*>{page->FwdBtn, page->FldTxt, page->BrwsBtn}) {
        focus->setFocus();
        // The key goes to the focused widget, or to the page when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_Escape);
        QVERIFY2(page->isVisible(), qPrintable(focus->objectName()));
        // The chooser may not exist at all; if it does, it must stay hidden.
        QVERIFY2(!rig.installer.fldrFrm.holds() || !rig.installer.fldrFrm->isVisible(),
                 qPrintable(focus->objectName()));
    }
    // From the chooser, Esc accepts and returns; the next Esc stays here.
    page->BrwsBtn->click();
    FldrFrm* chooser = rig.installer.fldrFrm.get();
    QTest::keyClick(chooser, Qt::Key_Escape);
    QVERIFY(page->isVisible() && !chooser->isVisible());
    // After Esc in the chooser accepts and returns, two more Escapes on the page do nothing.
    QTest::keyClick(page, Qt::Key_Escape);
    QTest::keyClick(page, Qt::Key_Escape);
    QVERIFY(page->isVisible() && !chooser->isVisible());
    QCOMPARE(rig.shell.endCalls, 0);
    QVERIFY(rig.shell.messages.empty());
}

QTEST_MAIN(SetupPagesTest)
#include "tst_setup_pages.moc"
