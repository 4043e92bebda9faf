// The switch «Разбор по правилам английского языка» in the windows: the
// entry box and the popup answer a form with its base and a misspelling
// with suggestions; the word list groups forms by their dictionary form,
// leaves out words whose dictionary form is known and marks the forms with
// their dictionary form.  With the switch off the same actions show what
// they always did.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QTest>

#include "dictionary/Translation.h"
#include "english/HunspellStems.h"
#include "frequency/WordCount.h"
#include "tests/support/RealMessageBox.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

// Sorted as the dictionary files are.
QStringList formLines() {
    return {
        QStringLiteral("be I\tv [bi:] (sing was, pl. were - been) быть"),
        QStringLiteral("go\t1. v [geu] (went - gone) идти"),
        QStringLiteral("gone\t1. [gon] p.p. от go 1; 2. a ушедший"),
        QStringLiteral("home\t1. n [heum] дом"),
        QStringLiteral("make\t1. v [meik] (made) делать"),
        QStringLiteral("receive\tv [ri'si:v] получать"),
        QStringLiteral("relieve\tv [ri'li:v] облегчать"),
        QStringLiteral("was\t[woz] прошедшее время ед. ч. гл. to be"),
        QStringLiteral("went\t[went] p. от go 1"),
        QStringLiteral("were I\t[we:] прошедшее время мн. ч. гл. to be"),
    };
}

const QByteArray kText = "home went home goes going gone was were make makes\r\n";

struct Session {
    explicit Session(bool english, Shell* shell = nullptr) {
        f.drive.writeProgramFile(QStringLiteral("vocE-R"), vocBytes(formLines()));
        f.drive.write(f.drive.host(QStringLiteral("C:\\texts\\book.txt")), kText);
        f.otherShell = shell;
        p = &f.start();
        [[maybe_unused]] const Outcome set = p->userSettings.setEnglishRules(english);
    }
    QString popupText() const { return p->TranslPopup.peek()->TransTxtNoScroll->toPlainText(); }
    void type(const QString& text) {
        StartFrm* main = p->startFrm.peek();
        main->toTrnsl->clear();
        QTest::keyClicks(main->toTrnsl, text);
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

}  // namespace

class EnglishFormsTest : public QObject {
    Q_OBJECT
private slots:
    // Hunspell's library is opened on the first use of the rules; missing
    // (no such library) or refused (a library without its functions), the
    // user is told once, in Russian, and the suffix rules answer alone.
    void aMissingHunspellIsToldOnceAndTheSuffixRulesAnswer_data() {
        QTest::addColumn<QByteArray>("library");
        QTest::newRow("missing") << QByteArray("libquillmere-no-such-hunspell.so.0");
        QTest::newRow("refused") << QByteArray("libz.so.1");
    }
    void aMissingHunspellIsToldOnceAndTheSuffixRulesAnswer() {
        QFETCH(QByteArray, library);
        Session s(true);
        s.p->setEnglishStems(std::make_shared<HunspellStems>(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                                             QStringLiteral("/usr/share/hunspell/en_US.dic"),
                                                             library.constData()));
        if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
            QSKIP("hunspell-en-us is not installed");
        s.type(QStringLiteral("makes"));
        QCOMPARE(s.popupText(), QStringLiteral("makes → make\n1. v [meik] (made) делать"));
        s.type(QStringLiteral("went"));
        QCOMPARE(s.f.shell.messages.size(), size_t(1));
        QCOMPARE(s.f.shell.messages[0].text,
                 QStringLiteral("Не найдена библиотека %1: переустановите программу.\n\n"
                                "До тех пор словарные формы находятся только по правилам окончаний.")
                     .arg(QString::fromLatin1(library)));
    }

    void theEntryBoxAnswersFormsAndMisspellings() {
        Session s(true);
        s.type(QStringLiteral("makes"));
        QCOMPARE(s.popupText(), QStringLiteral("makes → make\n1. v [meik] (made) делать"));
        s.type(QStringLiteral("Went,"));
        QCOMPARE(s.popupText(), QStringLiteral("went → go\n[went] p. от go 1\n1. v [geu] (went - gone) идти"));
        s.type(QStringLiteral("recieve"));
        QCOMPARE(s.popupText(), QStringLiteral("Нет перевода\nВозможно: receive, relieve"));
        // The completion list is the typed word's, as always.
        QCOMPARE(items(s.p->startFrm->EngWrdList), QStringList());
    }

    void withTheSwitchOffTheEntryBoxIsAsAlways() {
        Session s(false);
        for (const QString& typed : {QStringLiteral("makes"), QStringLiteral("recieve"), QStringLiteral("went")}) {
            s.type(typed);
            QCOMPARE(s.popupText(),
                     qtText(s.p->translation.request(typed, int(typed.size()), QStringLiteral("Both")).text));
        }
        // The suffix rules take "-es" for a noun's: a base "mak" that is no word.
        s.type(QStringLiteral("makes"));
        QCOMPARE(s.popupText(), QStringLiteral("сущ. от Нет перевода"));
    }

    void formsTogetherUnderTheirDictionaryForm() {
        Session s(true);
        WordListFrm* w = s.analyse();
        toggleForms(w);
        QVERIFY(w->FormsChk->isChecked());
        QCOMPARE(words(w->wordList), (QStringList{"go", "home", "be", "make"}));
        QCOMPARE(w->wordList->listText(0),
                 listItemText(QStringLiteral("go"), 4) + QStringLiteral(" — went, goes, going, gone"));
        QCOMPARE(w->wordList->listText(2), listItemText(QStringLiteral("be"), 2) + QStringLiteral(" — was, were"));
        // A click on a form of the plain list shows it with its base.
        toggleForms(w);
        clickRow(w->wordList, rowOf(w->wordList, QStringLiteral("makes")));
        QCOMPARE(s.popupText(), QStringLiteral("makes → make\n1. v [meik] (made) делать"));

        // Marking the group stores its dictionary form and every form; the
        // forms leave the list as known words.
        toggleForms(w);
        w->wordList->setSelected(rowOf(w->wordList, QStringLiteral("go")), true);
        w->MarkBtn->click();
        QCOMPARE(s.f.drive.readProgramFile(QStringLiteral("known")), QByteArray("go went goes going gone "));
        QCOMPARE(words(w->wordList), (QStringList{"home", "be", "make"}));
        QCOMPARE(w->CoverageLbl->text().left(12), QStringLiteral("Знакомо 40% "));  // 4 of 10
    }

    // Study cards of the plain list: each card a dictionary form with the
    // forms met in the text; without the switch each listed word its own.
    void studyCardsAreDictionaryFormsWithTheFormsMet() {
        for (const bool english : {true, false}) {
            Session s(english);
            WordListFrm* w = s.analyse();
            QVERIFY(!w->FormsChk->isChecked());
            const QString path = QStringLiteral("C:\\texts\\cards.txt");
            QVERIFY(w->saveStudyCards(path));
            const QString cards = QString::fromUtf8(s.f.drive.read(s.f.drive.host(path)));
            QStringList firsts;  // each card's word and its forms
            for (const QString& line : cards.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (line.startsWith(QLatin1Char('#')))
                    continue;
                const QStringList fields = line.split(QLatin1Char('\t'));
                firsts.append(fields.value(0) + QLatin1Char('|') + fields.value(5));
            }
            if (english)
                QCOMPARE(firsts,
                         (QStringList{"go|went, goes, going, gone", "home|home", "be|was, were", "make|make, makes"}));
            else
                QCOMPARE(firsts.size(), 9);  // home went goes going gone was were make makes
        }
    }

    void aKnownDictionaryFormLeavesItsFormsOut() {
        Session s(true);
        s.f.drive.writeProgramFile(QStringLiteral("known"), "be make ");
        QVERIFY(s.p->wordcount.LoadKnownWords());
        WordListFrm* w = s.analyse();
        // was, were and makes are known through "be" and "make".
        QCOMPARE(words(w->wordList), (QStringList{"home", "went", "goes", "going", "gone"}));
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("5"));
        QVERIFY2(w->CoverageLbl->text().startsWith(QStringLiteral("Знакомо 40% ")),  // 4 of 10
                 qPrintable(w->CoverageLbl->text()));

        // Without the switch only the words themselves are known.
        Session off(false);
        off.f.drive.writeProgramFile(QStringLiteral("known"), "be make ");
        QVERIFY(off.p->wordcount.LoadKnownWords());
        WordListFrm* plain = off.analyse();
        QCOMPARE(words(plain->wordList),
                 (QStringList{"home", "went", "goes", "going", "gone", "was", "were", "makes"}));
    }

    // Forgetting the known words in a real message box brings the forms
    // that their dictionary form kept out back into the list.
    void forgettingKnownFormsInARealBox() {
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        Session s(true, &shell);
        s.f.drive.writeProgramFile(QStringLiteral("known"), "be ");
        QVERIFY(s.p->wordcount.LoadKnownWords());
        WordListFrm* w = s.analyse();
        QVERIFY(rowOf(w->wordList, QStringLiteral("was")) < 0);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // "Да", clicked with the mouse.
        QTimer yes;
        QObject::connect(&yes, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::YesRole)
                        QTest::mouseClick(b, Qt::LeftButton);
        });
        yes.start(50);
        const EventLoopRun run = runInEventLoop([&] { w->ResetBtn->click(); }, Qt::Key_unknown);
        yes.stop();
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(shell.messages.size(), std::size_t(1));
        QVERIFY(shell.messages[0].text.startsWith(QStringLiteral("Забыть все известные слова")));
        QVERIFY(w->isVisible());
        QVERIFY(rowOf(w->wordList, QStringLiteral("was")) >= 0);
        QVERIFY(rowOf(w->wordList, QStringLiteral("were")) >= 0);
    }
};

QTEST_MAIN(EnglishFormsTest)
#include "tst_english_forms.moc"
