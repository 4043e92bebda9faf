// The learner's controls of the word list window: forms together, the
// coverage line, a form's translation on click, study cards and the import
// of known words, each through the window as a user drives it.
#include <QCheckBox>
#include <QDir>
#include <QTest>

#include "frequency/Coverage.h"
#include "frequency/StudyCards.h"
#include "frequency/WordCount.h"
#include "frequency/WordForms.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

struct Session {
    explicit Session(const QByteArray& text, const QByteArray& known = {}) {
        if (!known.isNull())
            f.drive.writeProgramFile(QStringLiteral("known"), known);
        f.drive.write(f.drive.host(QStringLiteral("C:\\texts\\book.txt")), text);
        p = &f.start();
    }
    WordListFrm* analyse() {
        QTest::mouseClick(p->startFrm->BrwsLabel, Qt::LeftButton);
        SearchFileFrm* c = p->searchFileFrm.peek();
        static_cast<void>(c->foldList->setPath(QStringLiteral("C:\\texts")));
        clickRow(c->flLst, c->flLst->row(c->flLst->findItems(QStringLiteral("book.txt"), Qt::MatchExactly).value(0)));
        c->goBtn->click();
        return counted(p->wordListFrm.peek());
    }
    ProgramFixture f;
    Program* p;
};

const QByteArray kForms = "cat cats cats dog dogs run\r\n";

}  // namespace

class WordListLearnerTest : public QObject {
    Q_OBJECT
private slots:
    void formsTogetherGroupsAndMarksEveryForm() {
        Session s(kForms);
        WordListFrm* w = s.analyse();
        QVERIFY(!w->FormsChk->isChecked());
        const QStringList plain = {"cats", "cat", "dog", "dogs", "run"};
        QCOMPARE(words(w->wordList), plain);
        QCOMPARE(w->wordList->listText(0), listItemText(QStringLiteral("cats"), 2));

        toggleForms(w);
        QVERIFY(w->FormsChk->isChecked());
        QCOMPARE(words(w->wordList), (QStringList{"cat", "dog", "run"}));
        QCOMPARE(w->wordList->listText(0), listItemText(QStringLiteral("cat"), 3) + QStringLiteral(" — cats, cat"));
        // Drawn: the forms beside the word, the count column the number alone.
        QCOMPARE(w->wordList->countColumnLayout(0).count, QStringLiteral("3"));
        QCOMPARE(w->wordList->countColumnLayout(0).word, QStringLiteral("cat — cats, cat"));
        QCOMPARE(w->wordList->listText(2), listItemText(QStringLiteral("run"), 1));
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("3"));          // the rows shown
        QVERIFY(!w->MarkBtn->isEnabled() && !w->DelBtn->isEnabled());  // refilling checks nothing

        // A click on a group shows its sum's share.
        clickRow(w->wordList, rowOf(w->wordList, QStringLiteral("dog")));
        QCOMPARE(w->LblPercent->text(), QStringLiteral("33"));  // 2 of 6

        // Marking the group marks every form.
        w->wordList->setSelected(rowOf(w->wordList, QStringLiteral("dog")), true);
        w->MarkBtn->click();
        QCOMPARE(s.f.drive.readProgramFile(QStringLiteral("known")), QByteArray("dog dogs "));
        QCOMPARE(words(w->wordList), (QStringList{"cat", "run"}));

        // Back to the plain list: the marked forms stay out, the rows are the list's own.
        toggleForms(w);
        QCOMPARE(words(w->wordList), (QStringList{"cats", "cat", "run"}));
        QCOMPARE(w->wordList->listText(0), listItemText(QStringLiteral("cats"), 2));
    }

    void aFormWithoutItsOwnEntryShowsTheEntryBoxText() {
        Session s(kForms);
        WordListFrm* w = s.analyse();
        clickRow(w->wordList, rowOf(w->wordList, QStringLiteral("cats")));
        const QString shown = s.p->TranslPopup.peek()->TransTxtNoScroll->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("кошка")), qPrintable(shown));
        QCOMPARE(shown, qtText(s.p->translation.request(QStringLiteral("cats"), 4, QStringLiteral("Both")).text));
        QCOMPARE(w->LblPercent->text(), QStringLiteral("33"));  // 2 of 6, as before
        // A word with its own entry shows it exactly as the dictionary has it.
        clickRow(w->wordList, rowOf(w->wordList, QStringLiteral("cat")));
        QCOMPARE(s.p->TranslPopup.peek()->TransTxtNoScroll->toPlainText(), QStringLiteral("n кошка"));
    }

    void coverageLineAfterACount() {
        // 20 words: "the" known 10 times, cat 5, dog 3, run 1 and "'x" (counted,
        // never listed).  Known 10/20 = 50%; 95% is 19 words: 10+5+3+1 after three
        // rows; 98% (19.6) is beyond even the whole list.
        QByteArray text;
        for (int i = 0; i < 10; ++i)
            text += "the ";
        text += "cat cat cat cat cat dog dog dog run 'x\r\n";
        Session s(text, "the ");
        WordListFrm* w = s.analyse();
        QCOMPARE(words(w->wordList), (QStringList{"cat", "dog", "run"}));
        QCOMPARE(w->CoverageLbl->text(), QStringLiteral("Знакомо 50% слов текста; до 95%: 3 слова, до 98%: —"));
        // Marking cat known raises the share: 15 of 20, and one row reaches 95%.
        w->wordList->setSelected(0, true);
        w->MarkBtn->click();
        QCOMPARE(w->CoverageLbl->text(), QStringLiteral("Знакомо 75% слов текста; до 95%: 2 слова, до 98%: —"));
    }

    void studyCardsOfTheCheckedRowsOrOfAll() {
        Session s("The cat saw the dog.\r\nThe cat ran.\r\n");
        WordListFrm* w = s.analyse();
        w->wordList->setSelected(rowOf(w->wordList, QStringLiteral("cat")), true);
        w->CardsBtn->click();
        SearchFileFrm* c = shownChooser();
        QVERIFY(c && c->OKBtn->isVisible() && c->flLst->isVisible());  // the folder's files in sight
        QCOMPARE(c->FlNam->text(), QStringLiteral("Карточки.txt"));
        QVERIFY(c->foldList->setPath(QStringLiteral("C:\\texts")));
        c->OKBtn->click();
        const QString cards = s.f.drive.host(QStringLiteral("C:\\texts\\Карточки.txt"));
        // Anki's header lines, then the card, its forms and its tags.
        QCOMPARE(s.f.drive.read(cards), studyCardsHeader() + QByteArray("cat\tn кошка\t2\t25%\tThe <b>cat</b> saw the "
                                                                        "dog.\tcat\tquillmere book.txt\n"));
        QVERIFY(s.f.shell.messages.empty());
        QVERIFY(w->isVisible());

        // None checked: every listed row, in list order; the frequency export is untouched.
        w->ChkBtn->click();
        w->CardsBtn->click();
        c = shownChooser();
        QVERIFY(c->foldList->setPath(QStringLiteral("C:\\texts")));
        s.f.shell.answers.push_back(MsgAnswer::Yes);  // "Файл ... уже существует. Заменить его?"
        c->OKBtn->click();
        QCOMPARE(s.f.shell.messages.size(), std::size_t(1));
        s.f.shell.messages.clear();
        QList<QByteArray> lines = s.f.drive.read(cards).split('\n');
        lines.remove(0, 4);  // the header
        QCOMPARE(lines.size(), w->wordList->count() + 1);
        QVERIFY(lines[0].startsWith("The\t"));
        QVERIFY(lines[3].startsWith("dog\tn собака\t1\t12%\tThe cat saw the <b>dog</b>."));
        QVERIFY(!QFile::exists(s.f.drive.host(QStringLiteral("C:\\texts\\Частотный словарь.txt"))));

        // A disk that fills up halfway: the reason is told, the cards there
        // stay whole and no part of the new file is left beside them.
        const QByteArray before = s.f.drive.read(cards);
        s.f.drive.disk->failWritesAt(cards, 40);
        w->CardsBtn->click();
        c = shownChooser();
        QVERIFY(c->foldList->setPath(QStringLiteral("C:\\texts")));
        s.f.shell.answers.push_back(MsgAnswer::Yes);
        c->OKBtn->click();
        QCOMPARE(s.f.shell.messages.size(), std::size_t(2));
        QVERIFY(s.f.shell.messages[1].text.startsWith(QStringLiteral("Карточки не сохранены.\n")));
        QVERIFY(s.f.shell.messages[1].text.contains(QStringLiteral("на диске нет места")));
        s.f.shell.messages.clear();
        s.f.drive.disk->clearFailures();
        QCOMPARE(s.f.drive.read(cards), before);
        QCOMPARE(QDir(s.f.drive.host(QStringLiteral("C:\\texts"))).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("book.txt"), QStringLiteral("Карточки.txt")}));

        // The text gone: a clear message, no file.
        QFile::remove(s.f.drive.host(QStringLiteral("C:\\texts\\book.txt")));
        QFile::remove(cards);
        w->CardsBtn->click();
        c = shownChooser();
        QVERIFY(c->foldList->setPath(QStringLiteral("C:\\texts")));
        c->OKBtn->click();
        QCOMPARE(s.f.shell.messages.size(), std::size_t(1));
        QVERIFY(s.f.shell.messages[0].text.contains(QStringLiteral("Карточки не сохранены")));
        QVERIFY(!QFile::exists(cards));
    }

    void importAddsAListToTheKnownWords() {
        Session s("The cat saw the dog.\r\n", "cat ");
        s.f.drive.write(s.f.drive.host(QStringLiteral("C:\\texts\\mine.txt")), "dog, Run\r\ncat\r\n12ab\r\n");
        WordListFrm* w = s.analyse();
        w->ImportBtn->click();
        SearchFileFrm* c = shownChooser();
        QVERIFY(c && c->goBtn->isVisible());
        QVERIFY(c->foldList->setPath(QStringLiteral("C:\\texts")));
        clickRow(c->flLst, c->flLst->row(c->flLst->findItems(QStringLiteral("mine.txt"), Qt::MatchExactly).value(0)));
        c->goBtn->click();
        QCOMPARE(s.f.shell.messages.size(), std::size_t(1));
        QCOMPARE(s.f.shell.messages[0].text, QStringLiteral("Добавлено известных слов: 2.\nУже были известны: 1.\n"
                                                            "Пропущено (не из латинских букв): 1."));
        QCOMPARE(s.f.drive.readProgramFile(QStringLiteral("known")), QByteArray("cat dog Run "));
        QVERIFY(!c->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(s.p->wordListFrm.peek(), w);  // no new analysis was started

        // Cancelling the import chooser goes back to the list, not to the main window.
        w->ImportBtn->click();
        c = shownChooser();
        c->closeBtn->click();
        QVERIFY(w->isVisible());
        QVERIFY(!s.p->startFrm->BrwsLabel->isEnabled());
    }
};

QTEST_MAIN(WordListLearnerTest)
#include "tst_wordlist_learner.moc"
