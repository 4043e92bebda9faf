// The windows as a user meets them: real message boxes in a running event
// loop, mouse clicks through a list's viewport on a row that is not current,
// the keys that press buttons, counts shown whole, saving after going back,
// and a word list that is gone giving its memory back.
#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <cmath>

#include "frequency/WordCount.h"
#include "platform/Codepage1251.h"
#include "platform/ui/DesktopShell.h"
#include "platform/ui/Twips.h"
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

// Types any text, letter by letter, as key presses carrying that text.
void typeText(QWidget* w, const QString& text) {
    // Each character goes out as its own key press that carries only its text, with Key_unknown as
    // the key code, so the widget takes the character from the event text alone, whatever the
    // alphabet.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Path as the program sees it; the fixture's drive maps it with host() to the file the test
// actually writes.
const QString kBookPath = QStringLiteral("C:\\texts\\book.txt");

// Bundles one fixture, its started program and the main window for a test. The constructor sets
// the shell and writes the book before start(), so the program starts up with both already in
// place.
struct Session {
    explicit Session(Shell* otherShell = nullptr) {
        f.otherShell = otherShell;
        // Eight words in all, "cat" twice and "dog" once, which gives the 25 and 12 percentages
        // checked further down.
        f.drive.write(f.drive.host(kBookPath), "The cat saw the dog. The cat ran.\r\n");
        p = &f.start();
        main = p->startFrm.peek();
    }
    // Clicking the browse label is what opens the chooser; the folder list is then pointed at the
    // books folder, and the result of setPath is deliberately dropped.
    SearchFileFrm* openChooser() {
        QTest::mouseClick(main->BrwsLabel, Qt::LeftButton);
        SearchFileFrm* c = p->searchFileFrm.peek();
        static_cast<void>(c->foldList->setPath(QStringLiteral("C:\\texts")));
        return c;
    }
    // Picks the file by its exact name in the file list, clicks it and starts the analysis; the
    // word list that appears is passed through counted before it is returned.
    WordListFrm* analyse(const QString& fileName = QStringLiteral("book.txt")) {
        SearchFileFrm* c = openChooser();
        clickRow(c->flLst, c->flLst->row(c->flLst->findItems(fileName, Qt::MatchExactly).value(0)));
        c->goBtn->click();
        return counted(p->wordListFrm.peek());
    }
    // The save chooser is told apart from the open chooser by its visible OK button, so the first
    // visible chooser that shows one is returned; nullptr if none is found after the click.
    SearchFileFrm* openSaveChooser(WordListFrm* w) {
        w->SavTxtBt->click();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<SearchFileFrm*>(top); c && c->isVisible() && c->OKBtn->isVisible())
                return c;
        return nullptr;
    }

    ProgramFixture f;
    Program* p;
    StartFrm* main;
};

// Linearises each sRGB channel and weights it by the eye's sensitivity, from 0 for black to 1 for
// white.
double relativeLuminance(const QColor& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
// Ratio of the lighter colour to the darker, whatever the argument order: white on black gives (1
// + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
double contrast(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

}  // namespace

// Each slot builds its own fixture and program, so no window or file carries over from one test to
// the next.
class RealUseTest : public QObject {
    Q_OBJECT
private slots:
    // --- real message boxes: the program keeps running, its windows intact

    void realMessageBoxInTheOptionsDialogKeepsTheProgram() {
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        Session s(&shell);
        QTest::keyClicks(s.main->toTrnsl, QStringLiteral("cat"));
        // The lambda runs inside a running event loop, and the loop's exit code and the texts of
        // the boxes that appeared are checked afterwards.
        const EventLoopRun run = runInEventLoop([&] {
            OptFrm* o = s.p->optFrm.get();
            o->showForm();
            // Not a number, so pressing OK has to refuse the font size and show the message.
            o->txtBoxFontSize->setText(QStringLiteral("abc"));
            o->OKBtn->click();  // "Размер шрифта должен быть ..." in a real box
        });
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY(run.boxTexts[0].startsWith(QStringLiteral("Размер шрифта")));
        QVERIFY(s.main->isVisible());
        QCOMPARE(s.main->toTrnsl->text(), QStringLiteral("cat"));
        // The popup opened by typing "cat" earlier must survive the box too.
        QVERIFY(s.p->TranslPopup.peek()->isVisible());
    }

    void realMessageBoxOverTheWordListKeepsTheList() {
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        Session s(&shell);
        WordListFrm* w = s.analyse();
        const QStringList before = items(w->wordList);
        QVERIFY(!before.isEmpty());
        const EventLoopRun run = runInEventLoop([&] {
            SearchFileFrm* save = s.openSaveChooser(w);
            // An empty name makes OK ask for a file name instead of saving.
            save->FlNam->setTextFromCode(QString());
            save->OKBtn->click();  // "Введите имя файла." in a real box
        });
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts, QStringList{QStringLiteral("Введите имя файла.")});
        // The program still holds the very same word list window, not a new one.
        QCOMPARE(s.p->wordListFrm.peek(), w);
        QVERIFY(w->isVisible());
        QCOMPARE(items(w->wordList), before);
    }

    // --- clicks carry the clicked row

    void clickOnAnotherCompletionItemTakesThatItem() {
        Session s;
        QTest::keyClicks(s.main->toTrnsl, QStringLiteral("ca"));
        // Down after typing moves the focus from the edit into the completion list.
        QTest::keyClick(s.main->toTrnsl, Qt::Key_Down);  // the list takes the focus, item 0 selected
        QCoreApplication::processEvents();
        QCOMPARE(s.main->EngWrdList->currentRow(), 0);
        const QStringList list = items(s.main->EngWrdList);
        QCOMPARE(list, (QStringList{"cat", "catalog", "catch"}));
        // Row 2 is not the current row (0), so the click itself must choose the word.
        clickRow(s.main->EngWrdList, 2);
        QCOMPARE(s.main->toTrnsl->text(), QStringLiteral("catch"));
        // Taking a word must not redo the completion and reorder the list.
        QCOMPARE(items(s.main->EngWrdList), list);
        QCOMPARE(s.p->TranslPopup.peek()->TransTxtNoScroll->toPlainText(), QStringLiteral("v ловить"));
        clickRow(s.main->EngWrdList, 1);
        QCOMPARE(s.main->toTrnsl->text(), QStringLiteral("catalog"));
        QCOMPARE(items(s.main->EngWrdList), list);
    }

    void firstClickOnAWordShowsThatWord() {
        Session s;
        WordListFrm* w = s.analyse();
        // No current row after the analysis, so the first click lands on a row that is not
        // current.
        QCOMPARE(w->wordList->currentRow(), -1);
        clickRow(w->wordList, rowOf(w->wordList, QStringLiteral("cat")));
        // "cat" is 2 of the 8 words: 2 / 8 = 25 percent.
        QCOMPARE(w->LblPercent->text(), QStringLiteral("25"));
        QCOMPARE(s.p->TranslPopup.peek()->TransTxtNoScroll->toPlainText(), QStringLiteral("n кошка"));
        clickRow(w->wordList, rowOf(w->wordList, QStringLiteral("dog")));
        // "dog" is 1 of 8, that is 12.5 percent, shown as 12.
        QCOMPARE(w->LblPercent->text(), QStringLiteral("12"));
        QCOMPARE(s.p->TranslPopup.peek()->TransTxtNoScroll->toPlainText(), QStringLiteral("n собака"));
    }

    // --- keys

    void fileListKeepsTheFocusAndEnterStartsTheAnalysis() {
        Session s;
        // A second file makes the list longer, so Down lands on a file whose name is not fixed in
        // advance; the last check reads which one it picked.
        s.f.drive.write(s.f.drive.host(QStringLiteral("C:\\texts\\other.txt")), "word\n");
        SearchFileFrm* c = s.openChooser();
        c->activateWindow();
        c->flLst->setFocus();
        clickRow(c->flLst, 0);
        QVERIFY(c->goBtn->isEnabled());
        // The window's focus child, whether or not the window is active.
        QCOMPARE(c->focusWidget(), static_cast<QWidget*>(c->flLst));
        // Arrows move on in the list; Enter there presses "Вперед >".
        QTest::keyClick(c->flLst, Qt::Key_Down);
        // Which file Down reached depends on the list's order, so the name is read here and the
        // matching word is expected at the end.
        const QString picked = c->flLst->currentItem()->text();
        QTest::keyClick(c->flLst, Qt::Key_Return);
        WordListFrm* w = counted(s.p->wordListFrm.peek());
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->BackBtn->text(), QStringLiteral("<< назад"));
        // The chooser hides once the analysis starts from the Enter key.
        QVERIFY(!c->isVisible());
        QVERIFY(picked == QLatin1String("book.txt") ? rowOf(w->wordList, QStringLiteral("cat")) >= 0
                                                    : rowOf(w->wordList, QStringLiteral("word")) >= 0);
    }

    void enterInTheFolderListOpensTheFolderOnly() {
        Session s;
        SearchFileFrm* c = s.openChooser();
        clickRow(c->flLst, 0);
        QVERIFY(c->goBtn->isEnabled());
        // Enter on the folder that is open already: nothing to open, and
        // still no press of "Вперед >".
        QTest::keyClick(c->foldList, Qt::Key_Return);
        // Enter on the folder that is already open leaves the path as it was.
        QCOMPARE(c->foldList->path(), QStringLiteral("C:\\texts"));
        QVERIFY(c->isVisible());
        QVERIFY(!s.p->wordListFrm.peek()->isVisible());  // no analysis started
        // Row 0 of the folder list is the drive's root, so Enter there must change the path.
        c->foldList->setCurrentRow(0);                   // the root, "c:\"
        QTest::keyClick(c->foldList, Qt::Key_Return);
        QCOMPARE(c->foldList->path(), QStringLiteral("C:\\"));
    }

    void enterPressesTheFocusedButton() {
        Session s;
        SearchFileFrm* c = s.openChooser();
        clickRow(c->flLst, 0);
        c->goBtn->setFocus();
        QTest::keyClick(c->goBtn, Qt::Key_Return);
        QVERIFY(s.p->wordListFrm.peek()->isVisible());
        QVERIFY(!c->isVisible());
    }

    // --- the option boxes take the text as typed

    void optionBoxesTakeWhatIsTyped() {
        ProgramFixture f;
        // The options file is written before start(), so the program loads its options from these
        // bytes.
        f.drive.writeProgramFile(QStringLiteral("options"), QByteArray("\x08\x08\x08\x02", 4));
        Program& p = f.start();
        OptFrm* o = p.optFrm.get();
        o->showForm();
        o->txtBoxFontSize->lineEdit()->clear();
        QTest::keyClicks(o->txtBoxFontSize->lineEdit(), QStringLiteral("1"));
        QCOMPARE(o->txtBoxFontSize->text(), QStringLiteral("1"));
        o->VocLoadCmb->lineEdit()->clear();
        typeText(o->VocLoadCmb->lineEdit(), QStringLiteral("оба"));
        o->labelsFontSize->setFocus();
        // The signal is emitted by hand so the combo treats the typed text as finished, just as
        // leaving the box would.
        QMetaObject::invokeMethod(o->VocLoadCmb->lineEdit(), "editingFinished");
        QCOMPARE(o->VocLoadCmb->text(), QStringLiteral("оба"));
        o->OKBtn->click();
        QCOMPARE(p.bgn.Options.TextBoxFontSize, quint8(1));
        QCOMPARE(p.bgn.Options.LoadModeCode, quint8(2));  // no text matched: the code stays
        QCOMPARE(p.bgn.LoadMode, QString());
    }

    // --- counts: every digit shows

    void countsShowEveryDigit_data() {
        // Six text sizes times four counts make 24 rows; labels follow the text size up to 14 pt,
        // so 16 and 24 both give 14.
        QTest::addColumn<int>("textSize");
        QTest::addColumn<int>("labelSize");
        QTest::addColumn<qint64>("count");
        for (int size : {6, 8, 10, 12, 16, 24})
            for (qint64 count : {qint64(7), qint64(1000), qint64(16332584), qint64(1000000000)})
                QTest::addRow("text %d pt, labels %d pt, %lld", size, qMin(size, 14), count)
                    << size << qMin(size, 14) << count;
    }
    void countsShowEveryDigit() {
        QFETCH(int, textSize);
        QFETCH(int, labelSize);
        QFETCH(qint64, count);
        ProgramFixture f;
        Program& p = f.start();
        // Applied before the window is built, so its list and labels are laid out at these sizes.
        p.ApplyFontSizes(quint8(textSize), quint8(labelSize), 8);
        WordListFrm* w = p.wordListFrm.get();
        // One long and one short word with the same count, so the count must fit beside both.
        w->wordList->addItemAt(listItemText(QStringLiteral("internationalization"), count));
        w->wordList->addItemAt(listItemText(QStringLiteral("a"), count));
        const QString digits = QString::number(count);
        for (Label* box : {w->LblTotal, w->LblDiffWrds, w->LblUnknown})
            box->setText(digits);
        w->showForm();
        QCoreApplication::processEvents();

        // The count of each row must fit inside its row's text area and the visible viewport, and
        // it must start right of the word.
        const QRect viewport = w->wordList->viewport()->rect();
        for (int row = 0; row < 2; ++row) {
            const CountColumnLayout l = w->wordList->countColumnLayout(row);
            QCOMPARE(l.count, digits);
            QVERIFY2(QFontMetrics(l.countFont).horizontalAdvance(l.count) <= l.countRect.width(), qPrintable(digits));
            QVERIFY(l.textRect.contains(l.countRect));
            QVERIFY(viewport.contains(l.countRect));
            QVERIFY(l.wordRect.right() < l.countRect.left());
            if (textSize <= 12)  // the sizes the dialog offers: the list's own font
                QCOMPARE(l.countFont.pointSizeF(), w->wordList->font().pointSizeF());
        }
        // The number has to fit in each label's contents rect at the font the label actually
        // shows.
        for (Label* box : {w->LblTotal, w->LblDiffWrds, w->LblUnknown}) {
            const QFontMetrics fm(box->shownFont());
            QVERIFY2(fm.horizontalAdvance(digits) <= box->contentsRect().width(),
                     qPrintable(box->objectName() + QLatin1Char(' ') + digits));
        }
        // Short numbers keep the label's own size at the sizes the dialog
        // offers: the designed look.
        w->LblPercent->setText(QStringLiteral("7"));
        // Only the 6 and 8 pt rows are small enough here, so only they check that the label keeps
        // its own size for a short number.
        if (labelSize <= 9)
            QCOMPARE(w->LblPercent->shownFont().pointSizeF(), w->LblPercent->font().pointSizeF());
        QCOMPARE(w->LblTotal->font().pointSizeF(), double(labelSize));
    }

    void disabledCaptionsStayLegible() {
        Session s;
        WordListFrm* w = s.analyse();
        // A fresh chooser has no file picked yet, so its goBtn is disabled, just as Mark and
        // Delete are with no word selected.
        SearchFileFrm* fresh = s.p->newChooser();
        for (QPushButton* b : {w->MarkBtn, w->DelBtn, fresh->goBtn}) {
            QVERIFY(!b->isEnabled());
            const QPalette pal = b->palette();
            const QColor face = pal.color(QPalette::Disabled, QPalette::Button);
            const QColor caption = pal.color(QPalette::Disabled, QPalette::ButtonText);
            // A disabled caption must still reach a contrast of 3 to 1 against the button face.
            QVERIFY2(contrast(caption, face) >= 3.0,
                     qPrintable(b->objectName() + QLatin1Char(' ') + caption.name() + QLatin1Char(' ') + face.name()));
            // Still plainly disabled: greyer than the enabled caption.
            QVERIFY(contrast(pal.color(QPalette::Active, QPalette::ButtonText), face) > contrast(caption, face) + 1);
        }
    }

    // --- saving after going back, and an empty list

    void saveAfterBackReplacesNothing() {
        // An existing file with this name must survive when the word list is gone before OK is
        // pressed.
        Session s;
        const QString existing = s.f.drive.host(QStringLiteral("C:\\texts\\Частотный словарь.txt"));
        s.f.drive.write(existing, "my old dictionary");
        WordListFrm* w = s.analyse();
        SearchFileFrm* save = s.openSaveChooser(w);
        QVERIFY(save->foldList->setPath(QStringLiteral("C:\\texts")));
        // Back before OK: by the time OK is pressed, the list to be saved is gone.
        w->BackBtn->click();
        save->OKBtn->click();
        QCOMPARE(s.f.drive.read(existing), QByteArray("my old dictionary"));
        // Exactly one message: that nothing was saved.
        QCOMPARE(s.f.shell.messages.size(), size_t(1));
        QVERIFY(s.f.shell.messages[0].text.contains(QStringLiteral("не сохранён")));
        QVERIFY(!s.p->wordListFrm.holds());  // no blank word list was made up
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<WordListFrm*>(top) && top->isVisible()));
    }

    void emptyListNeverReplacesAFile() {
        Session s;
        const QString existing = s.f.drive.host(QStringLiteral("C:\\texts\\Частотный словарь.txt"));
        s.f.drive.write(existing, "my old dictionary");
        WordListFrm* w = s.analyse();
        // Selecting every row and deleting leaves the list empty before the save.
        for (int i = 0; i < w->wordList->count(); ++i)
            w->wordList->setSelected(i, true);
        w->DelBtn->click();
        QCOMPARE(w->wordList->count(), 0);
        SearchFileFrm* save = s.openSaveChooser(w);
        QVERIFY(save->foldList->setPath(QStringLiteral("C:\\texts")));
        // Saving an empty list over an existing file must leave the old file untouched and name
        // that file in the message.
        save->OKBtn->click();
        QCOMPARE(s.f.drive.read(existing), QByteArray("my old dictionary"));
        QCOMPARE(s.f.shell.messages.size(), size_t(1));
        QVERIFY(s.f.shell.messages[0].text.contains(QStringLiteral("не заменён")));
        QVERIFY(s.f.shell.messages[0].text.contains(QStringLiteral("C:\\texts\\Частотный словарь.txt")));
        // A new name still gets its empty file.
        save->FlNam->setTextFromCode(QStringLiteral("new.txt"));
        // The new name is not on the drive, so OK creates it, 0 bytes long, and no second message
        // follows.
        save->OKBtn->click();
        QVERIFY(QFileInfo::exists(s.f.drive.host(QStringLiteral("C:\\texts\\new.txt"))));
        QCOMPARE(QFileInfo(s.f.drive.host(QStringLiteral("C:\\texts\\new.txt"))).size(), qint64(0));
        QCOMPARE(s.f.shell.messages.size(), size_t(1));
    }

    // --- a word list that is gone gives its memory back

    void replacedWordListsAreFreed() {
        // The QPointer turns null once the window is deleted, so it shows whether Back really
        // freed the list.
        Session s;
        QPointer<WordListFrm> first = s.analyse();
        QVERIFY(first);
        first->BackBtn->click();
        // The deletion may come only from the event loop, so QTRY_VERIFY keeps processing events
        // until the pointer turns null or the wait times out.
        QTRY_VERIFY(first.isNull());
        // Back leaves a chooser to start another analysis from, and it is set to the books folder
        // again here.
        SearchFileFrm* back = s.p->backChooser.peek();
        QVERIFY(back->foldList->setPath(QStringLiteral("C:\\texts")));
        clickRow(back->flLst, 0);
        back->goBtn->click();
        QPointer<WordListFrm> second = counted(s.p->wordListFrm.peek());
        QVERIFY(second && second->isVisible() && second->wordList->count() > 0);
        // A new analysis from the main window's chooser replaces it too.
        second->BackBtn->click();
        // The second list must be freed the same way as the first.
        QTRY_VERIFY(second.isNull());
    }

    // --- folders and names

    void unlistableFolderIsNamedInAMessage() {
        Session s;
        // The folder exists while the chooser lists it and is removed before it is opened.
        const QString locked = s.f.drive.host(QStringLiteral("C:\\texts\\locked"));
        QDir().mkpath(locked);
        SearchFileFrm* c = s.openChooser();
        QListWidgetItem* item = c->foldList->findItems(QStringLiteral("locked"), Qt::MatchEndsWith).value(0);
        QVERIFY(item);
        // Gone between the listing and the opening: the folder cannot be read.
        QDir(locked).removeRecursively();
        // The signal is emitted directly, so the activation reaches the chooser without a real
        // click or key.
        emit c->foldList->itemActivated(item);
        QCOMPARE(s.f.shell.messages.size(), size_t(1));
        QVERIFY(s.f.shell.messages[0].text.contains(QStringLiteral("C:\\texts\\locked")));
        QVERIFY(s.f.shell.messages[0].text.contains(QStringLiteral("не найдены")));  // the reason, in Russian
        QVERIFY(!s.f.shell.messages[0].text.contains(QStringLiteral("No such")));
        QVERIFY(!s.f.shell.messages[0].text.contains(s.f.drive.root()));  // no host path
        // A failed open keeps the folder list where it was.
        QCOMPARE(c->foldList->path(), QStringLiteral("C:\\texts"));
    }

    void nameThatIsNotUtf8CanBeOpened() {
        Session s;
        // The name is built from raw bytes that are not valid UTF-8, so it cannot come from a
        // QString.
        const QByteArray hostName =
            QFile::encodeName(s.f.drive.host(QStringLiteral("C:\\texts"))) + "/caf\xe9 \xff.txt";
        {
            QFile out;
            // Opened with the POSIX call so the raw bytes reach the file system as they are; the
            // QFile then owns the handle and closes it when the block ends, so the text is written
            // before the chooser lists the folder.
            const int fd = ::open(hostName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            QVERIFY(out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            out.write("zebra zebra quick\n");
        }
        SearchFileFrm* c = s.openChooser();
        int row = -1;
        for (int i = 0; i < c->flLst->count(); ++i)
            if (c->flLst->item(i)->text().startsWith(QStringLiteral("caf")))
                row = i;
        QVERIFY(row >= 0);
        clickRow(c->flLst, row);
        c->goBtn->click();
        WordListFrm* w = counted(s.p->wordListFrm.peek());
        QVERIFY(s.f.shell.messages.empty());
        // "zebra zebra quick" is three words.
        QCOMPARE(w->LblTotal->text(), QStringLiteral("3"));
        QVERIFY(rowOf(w->wordList, QStringLiteral("zebra")) >= 0);
        ::unlink(hostName.constData());
    }
};

// Creates the application and runs every slot above in order.
QTEST_MAIN(RealUseTest)
#include "tst_realuse.moc"
