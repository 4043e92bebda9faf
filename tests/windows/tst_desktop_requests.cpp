// What the desktop asks of the running program: a word looked up from
// outside (the selection, a second start), a text opened from the file
// manager, the window brought to the front, and the headword of the
// translation popup spoken by its control and by Ctrl+P.
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/Speech.h"
#include "tests/support/RealMessageBox.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

// A speech engine that keeps what it was asked to say.
class FakeSpeech : public Speech {
public:
    bool available() override { return true; }
    QString unavailableReason() override { return QString(); }
    void say(const QString& text) override { spoken.append(text); }
    QStringList spoken;
};

}  // namespace

class DesktopRequestsTest : public QObject {
    Q_OBJECT
private slots:
    void aLookedUpWordIsTypedAndTranslated() {
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* main = p.startFrm.peek();
        p.lookUp(QStringLiteral("Reading"));
        // The window system's answer to bringing the window up comes later:
        // the keyboard stays in the entry box, after the word.
        QTest::qWait(200);
        QCOMPARE(main->toTrnsl->text(), QStringLiteral("Reading"));
        QCOMPARE(main->toTrnsl->selStart(), 7);
        QVERIFY(main->toTrnsl->hasFocus());
        QVERIFY(main->isVisible());
        TranslFrm* popup = p.TranslPopup.peek();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->TransTxtNoScroll->toPlainText(), QStringLiteral("ing-овая форма, образ. от v читать"));
        // The same word again shows its translation again.
        popup->hide();
        p.lookUp(QStringLiteral("Reading"));
        QVERIFY(popup->isVisible());
    }

    void aWordHasATranslationOfItsOwnOrThroughTheSuffixRules() {
        ProgramFixture f;
        Program& p = f.start();
        QVERIFY(p.hasTranslation(QStringLiteral("cat")));
        QVERIFY(p.hasTranslation(QStringLiteral("Reading")));
        QVERIFY(!p.hasTranslation(QStringLiteral("Running")));  // "runn" is no word: one base form per rule
        QVERIFY(p.hasTranslation(QStringLiteral("кошка")));
        QVERIFY(!p.hasTranslation(QStringLiteral("zebra")));
        // Asking leaves the entry box and the popup as they were.
        QVERIFY(p.startFrm.peek()->toTrnsl->text().isEmpty());
        QVERIFY(!p.TranslPopup.holds() || !p.TranslPopup.peek()->isVisible());
    }

    void anOpenedTextShowsItsWordListStraightAway() {
        ProgramFixture f;
        Program& p = f.start();
        const QString text = f.drive.root() + QStringLiteral("/book.txt");
        f.drive.write(text, "the cat and the dog and the cat\r\n");
        p.lookUp(QStringLiteral("cat"));
        QTest::qWait(200);
        p.openText(text);
        WordListFrm* list = counted(p.wordListFrm.peek());
        QVERIFY(list && list->isVisible());
        QCOMPARE(words(list->wordList).mid(0, 2), (QStringList{"the", "cat"}));
        QVERIFY(!p.startFrm.peek()->isVisible());
        QVERIFY(!p.TranslPopup.peek()->isVisible());
        QVERIFY(!p.startFrm.peek()->BrwsLabel->isEnabled());  // as after "Обзор..."
        // A second text replaces the list.
        const QString other = f.drive.root() + QStringLiteral("/other.txt");
        f.drive.write(other, "dog dog cat\r\n");
        p.openText(other);
        WordListFrm* second = counted(p.wordListFrm.peek());
        QCOMPARE(words(second->wordList).first(), QStringLiteral("dog"));
        QVERIFY(second->isVisible());
        // Coming to the front shows the window the user works in: the list.
        p.bringToFront();
        QVERIFY(second->isVisible() && !p.startFrm.peek()->isVisible());
    }

    void aTextThatCannotBeReadIsReportedInARealBox() {
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        ProgramFixture f;
        f.otherShell = &shell;
        Program& p = f.start();
        const QString missing = f.drive.root() + QStringLiteral("/missing.txt");
        const EventLoopRun run = runInEventLoop([&] { p.openText(missing); });
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY2(run.boxTexts[0].contains(QStringLiteral("missing.txt")), qPrintable(run.boxTexts[0]));
    }

    void theSpeakControlSaysTheHeadword() {
        ProgramFixture f;
        FakeSpeech speech;
        Program& p = f.start();
        p.setSpeech(&speech);
        StartFrm* main = p.startFrm.peek();
        main->toTrnsl->setFocus();
        QTest::keyClicks(main->toTrnsl, QStringLiteral("cat"));
        TranslFrm* popup = p.TranslPopup.peek();
        QVERIFY(popup->isVisible());
        QVERIFY(popup->SpeakBtn->isVisible());
        QVERIFY(popup->SpeakBtn->isEnabled());
        clickCentre(popup->SpeakBtn);
        QCOMPARE(speech.spoken, QStringList{"cat"});
        // Ctrl+P in the main window, where the keyboard is.
        QTest::keyClick(main->toTrnsl, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(speech.spoken, (QStringList{"cat", "cat"}));
        // The keyboard did not leave the entry box, nor did its text change.
        QCOMPARE(main->toTrnsl->text(), QStringLiteral("cat"));

        // A word of the word list: that word.
        const QString text = f.drive.root() + QStringLiteral("/book.txt");
        f.drive.write(text, "dog dog cat\r\n");
        p.openText(text);
        WordListFrm* list = counted(p.wordListFrm.peek());
        clickRow(list->wordList, rowOf(list->wordList, QStringLiteral("dog")));
        QVERIFY(popup->isVisible());
        QTest::keyClick(list->wordList, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(speech.spoken.last(), QStringLiteral("dog"));
    }

    void withoutAnEngineTheControlIsDisabledAndSaysWhy() {
        ProgramFixture f;
        NoSpeech none;
        Program& p = f.start();
        p.setSpeech(&none);
        StartFrm* main = p.startFrm.peek();
        main->toTrnsl->setFocus();
        QTest::keyClicks(main->toTrnsl, QStringLiteral("cat"));
        TranslFrm* popup = p.TranslPopup.peek();
        QVERIFY(popup->SpeakBtn->isVisible());
        QVERIFY(!popup->SpeakBtn->isEnabled());
        QVERIFY(popup->SpeakBtn->toolTip().contains(QStringLiteral("синтезатор речи не найден")));
        QTest::keyClick(main->toTrnsl, Qt::Key_P, Qt::ControlModifier);  // nothing, and no crash
    }

    void aRussianHeadwordIsNotSpokenInEnglish() {
        ProgramFixture f;
        FakeSpeech speech;
        Program& p = f.start();
        p.setSpeech(&speech);
        StartFrm* main = p.startFrm.peek();
        main->toTrnsl->setFocus();
        p.lookUp(QStringLiteral("кошка"));
        TranslFrm* popup = p.TranslPopup.peek();
        QVERIFY(!popup->SpeakBtn->isEnabled());
        QVERIFY(popup->SpeakBtn->toolTip().contains(QStringLiteral("английские")));
        QTest::keyClick(main->toTrnsl, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(speech.spoken.isEmpty());
    }

    void theInformationTextHasNoSpeakControl() {
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* main = p.startFrm.peek();
        clickCentre(main->QuestLbl);
        TranslFrm* info = p.InfoPopup.peek();
        QVERIFY(info && info->isVisible());
        QVERIFY(!info->SpeakBtn->isVisible());
    }
};

QTEST_MAIN(DesktopRequestsTest)
#include "tst_desktop_requests.moc"
