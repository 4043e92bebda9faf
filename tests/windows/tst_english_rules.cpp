// The switch «Разбор по правилам английского языка» as a user works it: a
// click on the box in the options dialog, OK or Cancel, the dialog opened
// again, the program started again, and the word list's count following it.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/ui/Twips.h"
#include "tests/support/RealMessageBox.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/OptFrm.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

// Glued words, a quote, a dash, a Tab and one word in three letter cases.
const QByteArray kMixed = "The the THE. He paused\xE2\x80\x94then left.\tShe smiled 'Hello,' said Alice.\r\n";

// The options dialog opened by a click on the main window's "*".
OptFrm* openOptions(Program& p) {
    clickCentre(p.startFrm->Tools);
    OptFrm* o = p.optFrm.peek();
    return o && o->isVisible() ? o : nullptr;
}

// Picks `name` in C:\texts by a click in the chooser, presses "Вперед >" and
// waits for the count.
WordListFrm* analyse(Program& p, const QString& name) {
    clickCentre(p.startFrm->BrwsLabel);
    SearchFileFrm* c = p.searchFileFrm.peek();
    static_cast<void>(c->foldList->setPath(QStringLiteral("C:\\texts")));
    QListWidgetItem* item = c->flLst->findItems(name, Qt::MatchExactly).value(0);
    if (!item)
        return nullptr;
    QTest::mouseClick(c->flLst->viewport(), Qt::LeftButton, {}, c->flLst->visualItemRect(item).center());
    QTest::mouseClick(c->goBtn, Qt::LeftButton);
    return counted(p.wordListFrm.peek());
}

}  // namespace

class EnglishRulesTest : public QObject {
    Q_OBJECT
private slots:
    void theBoxSitsBelowTheDesignedDialog() {
        ProgramFixture f;
        Program& p = f.start();
        OptFrm* o = openOptions(p);
        QVERIFY(o);
        QCOMPARE(o->EnglishChk->text(), QStringLiteral("Разбор по правилам английского языка"));
        QVERIFY(!o->EnglishChk->isChecked());  // off by default
        // Below the button band, whole, inside the dialog.
        QVERIFY(o->EnglishChk->geometry().top() >= o->Shape4->geometry().bottom());
        QVERIFY(o->rect().contains(o->EnglishChk->geometry()));
        QVERIFY(o->EnglishChk->fontMetrics().horizontalAdvance(o->EnglishChk->text()) < o->EnglishChk->width());
    }

    void okKeepsTheSwitchCancelForgetsItAndTheCountFollowsIt() {
        ProgramFixture f;
        f.drive.write(f.drive.host(QStringLiteral("C:\\texts\\mixed.txt")), kMixed);
        {
            Program& p = f.start();
            // Off: the list as always, glued words and the first spelling.
            WordListFrm* w = analyse(p, QStringLiteral("mixed.txt"));
            QVERIFY(w);
            const QStringList plain = words(w->wordList);
            QVERIFY(plain.contains(QStringLiteral("The")));
            QVERIFY(plain.contains(QStringLiteral("pausedthen")));
            QVERIFY(plain.contains(QStringLiteral("leftShe")));
            QCOMPARE(itemCount(w->wordList->listText(rowOf(w->wordList, QStringLiteral("The")))), 3);
            w->BackBtn->click();

            OptFrm* o = openOptions(p);
            QVERIFY(o);
            clickCentre(o->EnglishChk);
            QVERIFY(o->EnglishChk->isChecked());
            clickCentre(o->OKBtn);
            QVERIFY(!o->isVisible());
            QVERIFY(p.userSettings.englishRules());

            // A change taken back by Cancel is forgotten.
            o = openOptions(p);
            QVERIFY(o && o->EnglishChk->isChecked());
            clickCentre(o->EnglishChk);
            clickCentre(o->CancelBtn);
            o = openOptions(p);
            QVERIFY(o && o->EnglishChk->isChecked());
            clickCentre(o->CancelBtn);
            QVERIFY(p.userSettings.englishRules());
        }
        // The next run of the program reads it from its settings file.
        Program& p = f.start();
        OptFrm* o = openOptions(p);
        QVERIFY(o && o->EnglishChk->isChecked());
        clickCentre(o->CancelBtn);
        WordListFrm* w = analyse(p, QStringLiteral("mixed.txt"));
        QVERIFY(w);
        const QStringList english = words(w->wordList);
        QCOMPARE(english.count(QStringLiteral("the")), 1);
        QCOMPARE(itemCount(w->wordList->listText(rowOf(w->wordList, QStringLiteral("the")))), 3);
        for (const char* word : {"paused", "then", "left", "she", "Hello", "Alice"})
            QVERIFY2(english.contains(QLatin1String(word)), word);
        for (const char* word : {"The", "THE", "pausedthen", "leftShe", "'Hello"})
            QVERIFY2(!english.contains(QLatin1String(word)), word);
        QCOMPARE(w->LblTotal->text(), QStringLiteral("12"));

        // Marking "the" known leaves it out of the next count in any case.
        w->wordList->setSelected(rowOf(w->wordList, QStringLiteral("the")), true);
        w->MarkBtn->click();
        QCOMPARE(f.drive.readProgramFile(QStringLiteral("known")), QByteArray("the "));
        w->BackBtn->click();
        w = analyse(p, QStringLiteral("mixed.txt"));
        QVERIFY(w);
        QVERIFY(!words(w->wordList).contains(QStringLiteral("the")));
        QCOMPARE(w->LblTotal->text(), QStringLiteral("12"));
    }

    void aSettingsFileThatCannotBeWrittenIsToldInARealBox() {
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        ProgramFixture f;
        f.otherShell = &shell;
        Program& p = f.start();
        // The settings file's place is taken by a folder.
        const QString ini = f.drive.host(p.userSettings.path());
        QFile::remove(ini);
        QVERIFY(QDir().mkpath(ini));
        OptFrm* o = openOptions(p);
        QVERIFY(o);
        clickCentre(o->EnglishChk);
        const EventLoopRun run = runInEventLoop([&] { clickCentre(o->OKBtn); });
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY(run.boxTexts[0].startsWith(
            QStringLiteral("Настройка «Разбор по правилам английского языка» не сохранена")));
        QVERIFY(p.startFrm->isVisible());
        // It holds for this run all the same.
        QVERIFY(p.userSettings.englishRules());
    }
};

QTEST_MAIN(EnglishRulesTest)
#include "tst_english_rules.moc"
