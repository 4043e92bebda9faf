// Books in the word list window as a user meets them: the chooser lists them
// beside the text files, the list, the forms together, the cards and the
// frequency dictionary come from the book's text, the extraction shows its
// progress and stops with the back button, and a damaged book is reported
// in a real message box.
#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Codepage1251.h"
#include "tests/support/RealMessageBox.h"
#include "tests/texts/HandMadeEpub.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

const QString kTexts = QStringLiteral("C:\\texts");

struct Session {
    explicit Session(Shell* otherShell = nullptr) {
        f.otherShell = otherShell;
        const QString epub = f.drive.host(kTexts + QStringLiteral("\\book.epub"));
        f.drive.write(f.drive.host(kTexts + QStringLiteral("\\other.txt")), "dog dog cat\r\n");
        f.drive.write(f.drive.host(kTexts + QStringLiteral("\\picture.png")), "\x89PNG");
        f.drive.write(f.drive.host(kTexts + QStringLiteral("\\cut.epub")), "PK\x03\x04 not really a book");
        ok = writeZip(epub, handMadeEpub());
        p = &f.start();
    }
    SearchFileFrm* browse() {
        QTest::mouseClick(p->startFrm->BrwsLabel, Qt::LeftButton);
        SearchFileFrm* c = p->searchFileFrm.peek();
        static_cast<void>(c->foldList->setPath(kTexts));
        return c;
    }
    void pick(SearchFileFrm* c, const QString& name) {
        clickRow(c->flLst, rowOf(c->flLst, name));
        QTest::mouseClick(c->goBtn, Qt::LeftButton);
    }
    ProgramFixture f;
    Program* p;
    bool ok = false;
};

}  // namespace

class BooksTest : public QObject {
    Q_OBJECT
private slots:
    void anEpubIsAnalysedThroughTheChooser() {
        Session s;
        QVERIFY(s.ok);
        SearchFileFrm* c = s.browse();
        QCOMPARE(items(c->flLst), (QStringList{"book.epub", "cut.epub", "other.txt"}));
        s.pick(c, QStringLiteral("book.epub"));
        WordListFrm* w = counted(s.p->wordListFrm.peek());
        QVERIFY(w && w->isVisible());
        QVERIFY(s.f.shell.messages.empty());
        // "First part / The quick fox runs / Then it stops. / Second part /
        // Café owners don’t sleep & smile.": 16 words, "part" twice.
        QCOMPARE(w->LblTotal->text(), QStringLiteral("16"));
        QCOMPARE(w->LblDiffWrds->text(), QStringLiteral("15"));
        const QStringList listed = words(w->wordList);
        QCOMPARE(listed.first(), QStringLiteral("part"));
        QVERIFY(listed.contains(QStringLiteral("don't")));
        QVERIFY(listed.contains(QStringLiteral("owners")));
        QVERIFY(!listed.contains(QStringLiteral("Contents")));  // the table of contents is not text
        QVERIFY(!listed.contains(QStringLiteral("Cover")));

        // Study cards: the sentence ends with its paragraph.
        w->wordList->setSelected(rowOf(w->wordList, QStringLiteral("quick")), true);
        w->CardsBtn->click();
        SearchFileFrm* save = shownChooser();
        QVERIFY(save);
        QVERIFY(save->foldList->setPath(kTexts));
        save->OKBtn->click();
        const QByteArray cards = s.f.drive.read(s.f.drive.host(kTexts + QStringLiteral("\\Карточки.txt")));
        QVERIFY2(cards.startsWith("#separator:tab\n") &&
                     cards.contains("\nquick\ta быстрый\t1\t6%\tThe <b>quick</b> fox runs\tquick\tquillmere "),
                 cards.constData());
        QVERIFY(s.f.shell.messages.empty());

        // The frequency dictionary of the book.
        w->ChkBtn->click();
        w->SavTxtBt->click();
        save = shownChooser();
        QVERIFY(save->foldList->setPath(kTexts));
        save->OKBtn->click();
        const QByteArray dictionary =
            s.f.drive.read(s.f.drive.host(kTexts + QStringLiteral("\\Частотный словарь.txt")));
        QVERIFY(dictionary.contains(textToCp1251(QStringLiteral("\nquick\ta быстрый\r\n"))));

        // Forms together keep the book's words.
        w->FormsChk->click();
        counted(w);
        QVERIFY(words(w->wordList).contains(QStringLiteral("quick")));
    }

    void extractionShowsProgressAndStopsWithTheBackButton() {
        std::atomic<bool> held{false};
        std::atomic<bool> sawCancel{false};
        CountHooks hooks;
        hooks.afterBlock = [&](const std::atomic<bool>& cancel) {
            held = true;
            while (!cancel.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawCancel = true;
        };
        {
            Session s;
            s.p->countHooks = hooks;
            s.pick(s.browse(), QStringLiteral("book.epub"));
            WordListFrm* w = s.p->wordListFrm.peek();
            QTRY_VERIFY(held.load());
            QVERIFY(w->counting());
            QTRY_VERIFY(w->CountProgress->isVisible() && w->CountProgress->value() > 0);
            QTest::mouseClick(w->BackBtn, Qt::LeftButton);  // the window answers while the book is read
            QVERIFY(sawCancel.load());
            QVERIFY(!w->counting());
            QVERIFY(shownChooser());
        }
    }

    void aDamagedBookIsReportedInARealBox() {
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        Session s(&shell);
        QPointer<WordListFrm> w;
        const EventLoopRun run = runInEventLoop([&] {
            s.pick(s.browse(), QStringLiteral("cut.epub"));
            w = s.p->wordListFrm.peek();
            counted(w);  // the box opens and is answered meanwhile
        });
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY2(run.boxTexts[0].contains(QStringLiteral("cut.epub")) &&
                     run.boxTexts[0].contains(QStringLiteral("повреждён")),
                 qPrintable(run.boxTexts[0]));
        QVERIFY(w && w->isVisible() && !w->counting());
        QCOMPARE(w->LblTotal->text(), QStringLiteral("0"));
        QCOMPARE(w->wordList->listCount(), 0);
    }
};

QTEST_MAIN(BooksTest)
#include "tst_books.moc"
