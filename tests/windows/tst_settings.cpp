// Font sizes, the options dialog, the information popup and the contact mail.
#include <QDir>
#include <QProcess>
#include <QTest>

#include "platform/MailProgram.h"
#include "platform/ui/DesktopShell.h"
#include "platform/ui/Twips.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/About.h"
#include "windows/OptFrm.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

// Collects the item texts in index order so that one QCOMPARE checks the whole drop-down list; a
// combo with no items gives an empty list.
QStringList comboItems(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out.append(c->itemText(i));
    return out;
}

// A table changed behind the dialog's back shows whether OK reloads it.
void replaceTableBehindTheDialog(Program& p) {
    // Swaps in a one-entry table, so VocTop becomes 0. A test can then tell from VocTop whether OK
    // loaded the real tables again or left this one in place.
    QVERIFY(p.translation.reloadBytes(vocBytes({QStringLiteral("zebra\tn зебра")})));
}

// Finds one control of a started program.
using ControlOf = QWidget* (*)(Program&);

}  // namespace

// Registers the function-pointer type so that QTest::addColumn<ControlOf> and QFETCH can carry it
// through the data table.
Q_DECLARE_METATYPE(ControlOf)

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    // The rows of the font test share one program; any other test drops it
    // first, so that no window of it is on the screen meanwhile.
    void init() {
        // Only the font rows keep fonts_ alive from one row to the next. If this name stopped
        // matching the test function, every row would build and start a new program.
        if (QTest::currentTestFunction() != QByteArrayView("fontSizesReachExactlyTheirControls"))
            fonts_.reset();
    }
    // Deletes the shared program after the last test, so its windows are gone before the
    // application object ends.
    void cleanupTestCase() { fonts_.reset(); }

    // Only files named with a leading dot, the base name and ".quillmere-new-" followed by a
    // suffix count as leftovers. Names that merely look similar stay on the disk.
    void startRemovesOnlyTheLeftoversOfCutWrites() {
        ProgramFixture f;
        f.drive.writeProgramFile(QStringLiteral("options"), QByteArray("\x0A\x07\x09\x02", 4));
        // This leftover holds 0C 0C. If start read it in place of "options", the text box size
        // would come out as 12 instead of the 10 checked at the end.
        f.drive.writeProgramFile(QStringLiteral(".options.quillmere-new-Ab3xY9"), "\x0C\x0C");
        f.drive.writeProgramFile(QStringLiteral(".known.quillmere-new-q1W2e3"), "cat ");
        // The user's own copies, even with names like a temporary file's.
        f.drive.writeProgramFile(QStringLiteral("known.backup"), "dog ");
        f.drive.writeProgramFile(QStringLiteral("options.orig12"), "\x0C\x0C");
        f.drive.writeProgramFile(QStringLiteral("known.q1W2e3"), "cat ");
        f.start();
        // Hidden files are listed as well, because both the leftovers and the lock files begin
        // with a dot.
        QStringList left = QDir(f.drive.programFile(QString())).entryList(QDir::Files | QDir::Hidden);
        // The writers' lock files, taken while the leftovers went, stay.
        left.removeAll(QStringLiteral(".known.quillmere-lock"));
        left.removeAll(QStringLiteral(".options.quillmere-lock"));
        // entryList sorts by name by default, so the expected list is written in that order.
        QCOMPARE(left,
                 (QStringList{QStringLiteral("known"), QStringLiteral("known.backup"), QStringLiteral("known.q1W2e3"),
                              QStringLiteral("options"), QStringLiteral("options.orig12"), QStringLiteral("vocE-R"),
                              QStringLiteral("vocR-E")}));
        QCOMPARE(f.drive.readProgramFile(QStringLiteral("known.backup")), QByteArray("dog "));
        QCOMPARE(f.program->bgn.Options.TextBoxFontSize, quint8(10));  // the real file was read
    }

    void startReadsTheOptionsRecord() {
        ProgramFixture f;
        f.drive.writeProgramFile(QStringLiteral("options"), QByteArray("\x0A\x07\x09\x02", 4));
        Program& p = f.start();
        // With a fourth byte of 02 the mode reads "E-R". Only the English table is loaded, so
        // VocTop is its last index.
        QCOMPARE(p.bgn.LoadMode, QStringLiteral("E-R"));
        QCOMPARE(p.translation.VocTop, qint32(englishLines().size() - 1));
        QCOMPARE(p.optFrm.peek()->txtBoxFontSize->text(), QStringLiteral("10"));
        // The chooser's file name field is outside the three sized groups, so it must not take the
        // text box size of 10.
        QVERIFY(fontSize(p.searchFileFrm.peek()->FlNam) != 10.0);  // not one of the sized controls
    }

    // Options 0A 07 09: text boxes and lists 10, labels 7, buttons 9; the
    // controls outside the three groups keep their designed fonts.
    void fontSizesReachExactlyTheirControls_data() {
        QTest::addColumn<ControlOf>("control");
        QTest::addColumn<double>("size");
// A lambda with no captures converts to the plain ControlOf pointer. Each row reads its control
// from a window that is already open, without creating one.
#define FONT_ROW(window, name, size)                                                                            \
    QTest::newRow(#window " " #name) << ControlOf([](Program& p) -> QWidget* { return p.window.peek()->name; }) \
                                     << double(size)
        FONT_ROW(startFrm, toTrnsl, 10);
        FONT_ROW(startFrm, EngWrdList, 10);
        FONT_ROW(startFrm, trLbl, 7);
        FONT_ROW(startFrm, brsLbl, 7);
        FONT_ROW(startFrm, BrwsLabel, 9);
        // A "designed" row expects the size from the form's design, 8, whatever the options record
        // holds.
        FONT_ROW(startFrm, QuestLbl, 8);  // designed
        FONT_ROW(searchFileFrm, foldList, 10);
        FONT_ROW(searchFileFrm, flLst, 10);
        FONT_ROW(searchFileFrm, fldLbl, 7);
        FONT_ROW(searchFileFrm, flLbl, 7);
        FONT_ROW(wordListFrm, wordList, 10);
        FONT_ROW(wordListFrm, totalLabel, 7);
        FONT_ROW(wordListFrm, LblPercent, 7);
        FONT_ROW(wordListFrm, LblTotal, 7);
        FONT_ROW(wordListFrm, LblDiffWrds, 8);  // designed
        FONT_ROW(wordListFrm, BackBtn, 8);      // designed
        FONT_ROW(optFrm, txtBoxFontSize, 10);
        FONT_ROW(optFrm, labelsFontSize, 10);
        FONT_ROW(optFrm, buttFontSize, 10);
        FONT_ROW(optFrm, labelsfont, 7);
        FONT_ROW(optFrm, txtBoxfont, 7);
        FONT_ROW(optFrm, buttonsFont, 7);
        FONT_ROW(optFrm, VocLoadCmb, 9);  // designed
#undef FONT_ROW
    }
    void fontSizesReachExactlyTheirControls() {
        QFETCH(ControlOf, control);
        QFETCH(double, size);
        // The rows only read the controls: one program for all of them.
        if (!fonts_) {
            fonts_ = std::make_unique<ProgramFixture>();
            fonts_->drive.writeProgramFile(QStringLiteral("options"), QByteArray("\x0A\x07\x09\x02", 4));
            fonts_->start();
        }
        Program& p = *fonts_->program;
        // The size reported by the fontSize helper and the point size of the widget's QFont must
        // both match the row.
        QCOMPARE(fontSize(control(p)), size);
        QCOMPARE(control(p)->font().pointSizeF(), size);
    }

    void okWithAnotherModeReloadsAndStoresTheRecord() {
        ProgramFixture f;
        // Both mode and sizes are zero, and two extra bytes follow the four-byte record. The later
        // checks show that these trailing bytes survive the rewrite.
        f.drive.writeProgramFile(QStringLiteral("options"), QByteArray("\0\0\0\0\xAA\xBB", 6));
        Program& p = f.start();
        QTest::mouseClick(p.startFrm.peek()->Tools, Qt::LeftButton);
        OptFrm* o = p.optFrm.peek();
        QVERIFY(o->isVisible() && p.startFrm.peek()->isVisible());
        // A mode byte of 0 is shown as "Оба".
        QCOMPARE(o->VocLoadCmb->text(), QStringLiteral("Оба"));
        // After OK the stored record is 0E 08 08 03 AA BB. That is text box 14, zero label and
        // button sizes stored as 8, mode 03 for the Russian-English choice, and the two extra
        // bytes kept.
        o->VocLoadCmb->setCurrentIndex(1);  // "Русско-английский"
        o->txtBoxFontSize->setText(QStringLiteral("14"));
        o->OKBtn->click();
        QCOMPARE(p.bgn.LoadMode, QStringLiteral("R-E"));
        QCOMPARE(p.translation.VocTop, qint32(russianLines().size() - 1));
        // In R-E mode only the Russian table is loaded, so the first key is a Russian word.
        QCOMPARE(p.translation.GetEntryKey(0), QStringLiteral("банк"));
        QCOMPARE(f.drive.readProgramFile(QStringLiteral("options")), QByteArray("\x0E\x08\x08\x03\xAA\xBB", 6));
        QVERIFY(!o->isVisible());
        QCOMPARE(o->VocLoadCmb->text(), QStringLiteral("Русско-английский"));
        // The list now holds only the two modes that are not in effect. The current one appears
        // only as the combo's text.
        QCOMPARE(comboItems(o->VocLoadCmb), (QStringList{"Оба", "Англо-русский"}));
        QCOMPARE(fontSize(p.startFrm.peek()->toTrnsl), 14.0);
        QCOMPARE(fontSize(o->txtBoxFontSize), 14.0);
        QVERIFY(f.shell.messages.empty());
    }

    void okWithSameModeDoesNotReload() {
        ProgramFixture f;
        Program& p = f.start();
        replaceTableBehindTheDialog(p);
        OptFrm* o = p.optFrm.get();
        o->OKBtn->click();
        // The mode did not change, so OK did not reload, and the one-entry replacement table is
        // still in place.
        QCOMPARE(p.translation.VocTop, 0);
        QCOMPARE(f.drive.readProgramFile(QStringLiteral("options")), QByteArray("\x08\x08\x08\x01", 4));
    }

    void lowerCaseModeTextMatchesNothingAndReloadsTheSameCode() {
        ProgramFixture f;
        Program& p = f.start();
        replaceTableBehindTheDialog(p);
        OptFrm* o = p.optFrm.get();
        // The lower-case text matches no item. The code stays 1, LoadMode becomes empty, and yet
        // the tables are reloaded: VocTop spans both tables.
        o->VocLoadCmb->setText(QStringLiteral("оба"));
        o->OKBtn->click();
        QCOMPARE(p.bgn.Options.LoadModeCode, quint8(1));
        QCOMPARE(p.bgn.LoadMode, QString());
        QCOMPARE(p.translation.VocTop, qint32(englishLines().size() + russianLines().size() - 1));
        QCOMPARE(o->VocLoadCmb->text(), QStringLiteral("Оба"));
    }

    void badSizeKeepsThePreviousOneAndSaysSo() {
        ProgramFixture f;
        Program& p = f.start();
        OptFrm* o = p.optFrm.get();
        // A non-number, a zero and a value too big for one byte. One message covers them all, the
        // record keeps 08 08 08 01, and each box shows its previous value again.
        o->labelsFontSize->setText(QStringLiteral("abc"));
        o->buttFontSize->setText(QStringLiteral("0"));
        o->txtBoxFontSize->setText(QStringLiteral("256"));
        o->OKBtn->click();
        QCOMPARE(f.shell.messages.size(), size_t(1));
        QVERIFY(f.shell.messages[0].text.contains(QStringLiteral("abc")));
        QCOMPARE(f.drive.readProgramFile(QStringLiteral("options")), QByteArray("\x08\x08\x08\x01", 4));
        QCOMPARE(o->labelsFontSize->text(), QStringLiteral("8"));
    }

    // Cancel (or Esc) forgets what was typed: each opening shows the
    // options in effect, with the keyboard in the first size box.
    void cancelForgetsTheEdits_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelForgetsTheEdits() {
        QFETCH(bool, byEsc);
        ProgramFixture f;
        f.drive.writeProgramFile(QStringLiteral("options"), QByteArray("\x09\x08\x08\x01", 4));
        Program& p = f.start();
        StartFrm* m = p.startFrm.peek();
        QTest::mouseClick(m->Tools, Qt::LeftButton);
        OptFrm* o = p.optFrm.peek();
        // Key events need the dialog active first. The box that gets focus on opening is checked
        // next.
        QVERIFY(QTest::qWaitForWindowActive(o));
        QCOMPARE(o->focusWidget(), o->txtBoxFontSize);
        // The typed "11" replaces the "9" the box showed instead of adding to it.
        QTest::keyClicks(o->focusWidget(), QStringLiteral("11"));
        QCOMPARE(o->txtBoxFontSize->text(), QStringLiteral("11"));
        QTest::keyClick(o->focusWidget(), Qt::Key_Tab);  // on to the next box
        QCOMPARE(o->focusWidget(), o->labelsFontSize);
        o->VocLoadCmb->setCurrentIndex(1);  // "Русско-английский"
        if (byEsc)
            QTest::keyClick(o->focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(o->CancelBtn, Qt::LeftButton);
        QVERIFY(!o->isVisible());
        // Neither Cancel nor Esc writes the record.
        QCOMPARE(f.drive.readProgramFile(QStringLiteral("options")), QByteArray("\x09\x08\x08\x01", 4));
        QTest::mouseClick(m->Tools, Qt::LeftButton);
        QVERIFY(o->isVisible());
        QCOMPARE(o->txtBoxFontSize->text(), QStringLiteral("9"));
        QCOMPARE(o->VocLoadCmb->text(), QStringLiteral("Оба"));
        QCOMPARE(o->focusWidget(), o->txtBoxFontSize);
        // OK after reopening stores the same record, and mode byte 01 appears as "Both".
        QTest::mouseClick(o->OKBtn, Qt::LeftButton);
        QCOMPARE(f.drive.readProgramFile(QStringLiteral("options")), QByteArray("\x09\x08\x08\x01", 4));
        QCOMPARE(p.bgn.LoadMode, QStringLiteral("Both"));
        QCOMPARE(fontSize(m->toTrnsl), 9.0);
    }

    void closeBoxReloadsTheDialogOnTheNextOpening() {
        ProgramFixture f;
        Program& p = f.start();
        OptFrm* o = p.optFrm.get();
        o->labelsFontSize->setText(QStringLiteral("6"));
        o->close();
        // Runs the pending deleteLater now, so the next click builds a new dialog that shows the
        // stored label size 8 instead of the typed 6.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(p.startFrm.peek()->Tools, Qt::LeftButton);
        OptFrm* again = p.optFrm.peek();
        QVERIFY(again->isVisible());
        QCOMPARE(again->labelsFontSize->text(), QStringLiteral("8"));
    }

    void unwritableOptionsFileIsReportedAndSizesStillApply() {
        ProgramFixture f;
        Program& p = f.start();
        // The program folder can no longer take the options file.
        QFile::remove(f.drive.programFile(QStringLiteral("options")));
        // A folder with the options file's name makes opening that path for writing fail, while
        // the program keeps running.
        QDir().mkpath(f.drive.programFile(QStringLiteral("options")));
        OptFrm* o = p.optFrm.get();
        o->txtBoxFontSize->setText(QStringLiteral("11"));
        o->OKBtn->click();
        // The failed write gives one message, and the new size is still applied to the main
        // window.
        QCOMPARE(f.shell.messages.size(), size_t(1));
        QCOMPARE(fontSize(p.startFrm.peek()->toTrnsl), 11.0);
    }

    void readableButUnwritableOptionsFileIsRead() {
        // A running program cannot be opened for writing, even by the
        // superuser: as the options file it is readable but not writable.
        ProgramFixture f;
        const QString options = f.drive.programFile(QStringLiteral("options"));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), options));
        // The owner may read and run the copy but has no write permission on it.
        QFile::setPermissions(options, QFile::ReadOwner | QFile::ExeOwner);
        QProcess running;
        // While the copy runs as a process, opening it for writing is refused.
        running.start(options, {QStringLiteral("30")});
        QVERIFY(running.waitForStarted(5000));
        QFile elf(options);
        QVERIFY(elf.open(QIODevice::ReadOnly));
        // Read before start, so the bytes compared below are the ones start found in the file.
        const QByteArray head = elf.read(4);  // 7F 'E' 'L' 'F'
        Program& p = f.start();
        running.kill();
        running.waitForFinished(5000);
        QVERIFY(f.shell.messages.empty());
        // The first three bytes of the file become the text box, label and button sizes.
        QCOMPARE(p.bgn.Options.TextBoxFontSize, quint8(head[0]));
        QCOMPARE(p.bgn.Options.LabelFontSize, quint8(head[1]));
        QCOMPARE(p.bgn.Options.ButtonFontSize, quint8(head[2]));
    }

    void mailOpenerResultIsAwaited_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("opened");
        // Exit code 0 counts as opened, any other exit code or a crash counts as not opened, and
        // an opener still running when the 1500 ms wait ends counts as opened.
        QTest::newRow("opener finds a mail program") << "exit 0" << true;
        QTest::newRow("opener finds none") << "exit 3" << false;
        QTest::newRow("opener crashes") << "kill -SEGV $$" << false;
        QTest::newRow("opener waits for the mail program") << "sleep 2" << true;
    }
    void mailOpenerResultIsAwaited() {
        QFETCH(QString, script);
        QFETCH(bool, opened);
        QCOMPARE(runOpener(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, 1500), opened);
        // A program that cannot be started at all counts as not opened.
        QVERIFY(!runOpener(QStringLiteral("/no/such/opener"), {}, 1500));
        // An opener still running when the wait ends cleans up after itself
        // once it ends: let it, so the leak check sees nothing left.
        if (script.startsWith(QLatin1String("sleep")))
            QTest::qWait(2500);
    }

    void informationPopupStandsBesideTheMainWindow() {
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* m = p.startFrm.peek();
        // Puts the main window 1005 twips from the left, so the popup's position can be checked as
        // a sum.
        setTwLeft(m, 1005);
        QTest::mouseClick(m->Tools, Qt::LeftButton);  // nothing to do with the popup
        p.optFrm.peek()->hide();
        m->toTrnsl->setFocus();
        QTest::keyClicks(m->toTrnsl, QStringLiteral("cat"));
        // Even with "cat" typed in the box, this label shows the information popup and not the
        // translation.
        QTest::mouseClick(m->QuestLbl, Qt::LeftButton);
        QVERIFY(!p.TranslPopup.peek()->isVisible());
        TranslFrm* info = p.InfoPopup.peek();
        QVERIFY(info->isVisible());
        QCOMPARE(m->width() * kTwipsPerPixel, 3405);  // the designed inner width
        // The popup stands 20 twips to the right of the main window's edge, as twWidth gives it,
        // and is aligned with its top.
        QCOMPARE(twLeft(info), 1005 + twWidth(m) + 20);
        QCOMPARE(twTop(info), twTop(m));
        QCOMPARE(twWidth(info), 5775);
        QCOMPARE(twHeight(info), 3400);
        QCOMPARE(twHeight(info->TransTxtNoScroll), 3200);
        QCOMPARE(twWidth(info->TransTxtNoScroll), 5500);
        // The fixed text fills the popup, and the scrolling text is hidden.
        QVERIFY(!info->TransTxtScroll->isVisible());
        const QStringList lines = {
            QStringLiteral("Программа помогает быстро выучить Английский."),
            QStringLiteral("Она считает сколько раз каждое слово встречается в тексте и составляет их список в порядке "
                           "убывания."),
            QStringLiteral("Кликнув на любом слове в списке можно получить его перевод."),
            QStringLiteral("Полученный частотный словарь можно сохранить в виде текстового файла."),
            QStringLiteral("В англо-русском словаре 34500 слов, а в русско-английском — 32430. Оба словаря работают "
                           "одновременно. Не надо ничего переключать как в некоторых других словарях."),
            QStringLiteral("Если вы никогда не пользуетесь англо-русским или русско-английским словарем, то есть "
                           "возможность их раздельной загрузки."),
            QStringLiteral("Можно также быстро перевести слово введя его в текстовом поле вверху формы."),
            QString(),
            QStringLiteral("Автор: Тармил, tarmil@quillmere.org"),
        };
        // The widget keeps plain line feeds, so the check splits on '\n'.
        QCOMPARE(info->TransTxtNoScroll->toPlainText().split(QLatin1Char('\n')), lines);
        // Each line ends in CR LF; the author line has none.
        QCOMPARE(informationText(), lines.join(QStringLiteral("\r\n")));
    }

    void mailGoesToTheMailHandler() {
        ProgramFixture f;
        Program& p = f.start();
        // Makes the shell's mail handler succeed, so no mail program is searched for or started.
        f.shell.mailWorks = true;
        QTest::mouseClick(p.startFrm.peek()->QuestLbl, Qt::LeftButton);
        QTest::mouseClick(p.startFrm.peek()->Sobaka, Qt::LeftButton);
        QVERIFY(!p.InfoPopup.peek()->isVisible());
        QCOMPARE(f.shell.mails.size(), size_t(1));
        // One mail goes to the author's address, with a greeting as its body.
        QCOMPARE(f.shell.mails[0].first, kAuthorAddress);
        QCOMPARE(f.shell.mails[0].second, QStringLiteral("Здравствуйте, Тармил. "));
        QVERIFY(f.shell.started.isEmpty());
    }

    void mailFallsBackToAMailProgramAndStopsThere() {
        ProgramFixture f;
        // Only the folder is made. The started path names the executable inside it, so the search
        // builds that path from the folder it finds.
        QDir().mkpath(f.drive.host(QStringLiteral("C:\\Program Files\\Outlook Express")));
        Program& p = f.start();
        QTest::mouseClick(p.startFrm.peek()->Sobaka, Qt::LeftButton);
        QCOMPARE(f.shell.started,
                 QStringList{f.drive.host(QStringLiteral("C:\\Program Files\\Outlook Express\\msimn.exe"))});
        QVERIFY(f.shell.messages.empty());
    }

    void noMailProgramTellsHowToWrite() {
        // With no program folder there is nothing to start, and one message gives the address to
        // write to instead.
        ProgramFixture f;  // no "C:\Program Files" at all
        Program& p = f.start();
        QTest::mouseClick(p.startFrm.peek()->Sobaka, Qt::LeftButton);
        QVERIFY(f.shell.started.isEmpty());
        QCOMPARE(f.shell.messages.size(), size_t(1));
        QVERIFY(f.shell.messages[0].text.contains(kAuthorAddress));
    }

    // Within a folder the search goes in listing order, depth first, and
    // never past a qualifying folder into its sub-folders.
    void mailSearchIsDepthFirst_data() {
        QTest::addColumn<bool>("alphabetical");
        QTest::addColumn<QString>("found");
        QTest::newRow("Alpha listed first") << true << QStringLiteral("C:\\PF\\Alpha\\Outlook Tools\\msimn.exe");
        QTest::newRow("Outlook Express listed first") << false << QStringLiteral("C:\\PF\\Outlook Express\\msimn.exe");
    }
    void mailSearchIsDepthFirst() {
        QFETCH(bool, alphabetical);
        QFETCH(QString, found);
        TempDrive d;
        QDir().mkpath(d.host(QStringLiteral("C:\\PF\\Alpha\\Outlook Tools")));
        QDir().mkpath(d.host(QStringLiteral("C:\\PF\\Outlook Express")));
        QDir().mkpath(d.host(QStringLiteral("C:\\PF\\Alpha\\Outlook Tools\\Outlook Deeper")));
        // true lists names in ascending order, false in descending order. With ascending order
        // "Alpha" is entered first and its qualifying sub-folder is found; with descending order
        // the other folder is found first.
        d.disk->listingOrder = [alphabetical](const QString& a, const QString& b) {
            return alphabetical ? a < b : b < a;
        };
        // Only folders exist, yet the result names the executable inside the first qualifying
        // folder found.
        QCOMPARE(FindMailProgram(d.fs, QStringLiteral("C:\\PF\\")), found);
        QCOMPARE(FindMailProgram(d.fs, QStringLiteral("C:\\PF\\Alpha\\")),
                 QStringLiteral("C:\\PF\\Alpha\\Outlook Tools\\msimn.exe"));
    }

private:
    // Stays null until the first font row runs, and is reset by init before any other test and by
    // cleanupTestCase.
    std::unique_ptr<ProgramFixture> fonts_;  // the program of the font test's rows
};

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
