// The word list window while its count runs on the worker: the window
// answers, the back button stops the count and goes back to the chooser,
// "Выход", Esc and the close box stop it and end the program at once, and a
// list of a million rows is filled without reading a million rows.
//
// A count is held on its worker after its first block (a test seam) until
// its cancel flag is set or the test lets it go, so it is certainly still
// running whenever the test acts, however fast the machine.
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "frequency/WordCount.h"
#include "tests/support/RealMessageBox.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

const QString kBigPath = QStringLiteral("C:\\texts\\big.txt");
constexpr qsizetype kBlock = 4096;

// About 1 MB of text: 5000 distinct words ("a", "b", ... "gzh") over and
// over, in lines of twelve.
QByteArray bigText() {
    QByteArray text;
    for (int i = 0; text.size() < (1 << 20); ++i) {
        for (int n = i % 5000 + 1; n > 0; n = (n - 1) / 26)
            text += char('a' + (n - 1) % 26);
        text += i % 12 == 11 ? "\r\n" : " ";
    }
    return text;
}

// Holds every count after its first block until it is cancelled or let go,
// and records what the worker saw.  Handed to one test's program.
struct HeldCounts {
    CountHooks hooks() {
        CountHooks seam;
        seam.blockSize = kBlock;
        seam.afterBlock = [this](const std::atomic<bool>& cancel) {
            ++blocks;
            held = true;
            while (!cancel.load() && !letGo.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            held = false;
            sawCancel = sawCancel || cancel.load();
        };
        seam.done = [this](CountStatus s) {
            status = int(s);
            ended = true;
        };
        return seam;
    }

    std::atomic<int> blocks{0};
    std::atomic<bool> held{false};
    std::atomic<bool> letGo{false};
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> ended{false};
    std::atomic<int> status{-1};
};

struct Session {
    explicit Session(Shell* otherShell = nullptr, CountHooks hooks = {}) {
        f.otherShell = otherShell;
        f.drive.write(f.drive.host(kBigPath), bigText());
        f.drive.write(f.drive.host(QStringLiteral("C:\\texts\\small.txt")), "cat dog cat\r\n");
        p = &f.start();
        p->countHooks = std::move(hooks);
    }
    // Picks `name` in the main window's chooser by a click and presses "Вперед >".
    WordListFrm* startCount(const QString& name) {
        QTest::mouseClick(p->startFrm->BrwsLabel, Qt::LeftButton);
        SearchFileFrm* c = p->searchFileFrm.peek();
        static_cast<void>(c->foldList->setPath(QStringLiteral("C:\\texts")));
        const int row = c->flLst->row(c->flLst->findItems(name, Qt::MatchExactly).value(0));
        QTest::mouseClick(c->flLst->viewport(), Qt::LeftButton, {},
                          c->flLst->visualItemRect(c->flLst->item(row)).center());
        QTest::mouseClick(c->goBtn, Qt::LeftButton);
        return p->wordListFrm.peek();
    }
    ProgramFixture f;
    Program* p;
};

// A source that counts the rows read from it.
class CountingRows : public RowSource {
public:
    explicit CountingRows(qsizetype n) : n_(n) {}
    qsizetype size() const override { return n_; }
    QString text(qsizetype i) const override {
        ++reads;
        return listItemText(QStringLiteral("w") + QString::number(i).replace(QLatin1Char('0'), QLatin1Char('o')),
                            n_ - i);
    }
    mutable qint64 reads = 0;

private:
    qsizetype n_;
};

}  // namespace

class WordListCountTest : public QObject {
    Q_OBJECT
private slots:
    void windowAnswersAndShowsProgressWhileCounting() {
        HeldCounts held;
        Session s(nullptr, held.hooks());
        WordListFrm* w = s.startCount(QStringLiteral("big.txt"));
        QTRY_VERIFY(held.held);
        QVERIFY(w->isVisible() && w->counting());
        QCOMPARE(w->BackBtn->text(), QStringLiteral("Минуточку..."));
        QCOMPARE(w->wordList->listCount(), 0);
        for (Label* number : {w->LblTotal, w->LblDiffWrds, w->LblUnknown})
            QCOMPARE(number->text(), QString());
        // The bar over the empty list shows the first block read, no more.
        QVERIFY(w->CountProgress->isVisible());
        QTRY_VERIFY(w->CountProgress->value() > 0);
        QVERIFY(w->CountProgress->value() < 10);
        // What writes the known words or opens a chooser rests meanwhile.
        for (QWidget* b : std::initializer_list<QWidget*>{w->ResetBtn, w->ImportBtn, w->SavTxtBt, w->CardsBtn})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // No second count while one runs.
        w->CountWords(QStringLiteral("C:\\texts\\small.txt"));
        QCOMPARE(held.blocks.load(), 1);

        held.letGo = true;
        QVERIFY(counted(w));
        QCOMPARE(held.status.load(), int(CountStatus::Done));
        QVERIFY(held.blocks.load() > 200);  // a block at a time, with the bar following
        QVERIFY(!w->CountProgress->isVisible());
        QCOMPARE(w->BackBtn->text(), QStringLiteral("<< назад"));
        QCOMPARE(w->LblDiffWrds->text(), QStringLiteral("5000"));
        QCOMPARE(w->LblUnknown->text(), QString::number(w->wordList->listCount()));
        QVERIFY(!s.p->startFrm->BrwsLabel->isEnabled());
        // The list of the big text, not of the second one.
        const Result<WordRanking> counted = TextCounter().countBytes(bigText(), nullptr);
        QVERIFY(counted.ok());
        const WordRanking& ranking = *counted;
        QCOMPARE(w->LblTotal->text(), QString::number(ranking.total()));
        QCOMPARE(qsizetype(w->wordList->listCount()), ranking.size());
        for (int row : {0, 1, 2, 4999})
            QCOMPARE(w->wordList->listText(row), ranking.itemText(row));
        for (QWidget* b : std::initializer_list<QWidget*>{w->ResetBtn, w->ImportBtn, w->SavTxtBt, w->CardsBtn})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!w->MarkBtn->isEnabled() && !w->DelBtn->isEnabled());
    }

    void backDuringACountStopsItAndShowsTheChooser() {
        HeldCounts held;
        Session s(nullptr, held.hooks());
        QPointer<WordListFrm> w = s.startCount(QStringLiteral("big.txt"));
        QTRY_VERIFY(held.held);
        QTest::mouseClick(w->BackBtn, Qt::LeftButton);
        // By the time the click returns the worker has seen the cancel flag
        // and ended: the window waited for it.
        QVERIFY(held.sawCancel);
        QVERIFY(held.ended);
        QCOMPARE(held.status.load(), int(CountStatus::Cancelled));
        QCOMPARE(held.blocks.load(), 1);
        QVERIFY(s.p->backChooser.peek() && s.p->backChooser.peek()->isVisible());
        QVERIFY(!s.p->wordListFrm.holds());
        QVERIFY(s.f.shell.messages.empty());
        QCOMPARE(s.f.shell.endCalls, 0);
        QTRY_VERIFY(w.isNull());  // released as after a finished count

        // The chooser starts the next analysis as usual.
        s.p->countHooks = {};
        SearchFileFrm* back = s.p->backChooser.peek();
        QVERIFY(back->foldList->setPath(QStringLiteral("C:\\texts")));
        back->flLst->setCurrentRow(
            back->flLst->row(back->flLst->findItems(QStringLiteral("small.txt"), Qt::MatchExactly).value(0)));
        back->goBtn->click();
        WordListFrm* second = counted(s.p->wordListFrm.peek());
        QCOMPARE(second->LblTotal->text(), QStringLiteral("3"));
        QCOMPARE(second->wordList->listCount(), 2);
    }

    void exitDuringACountEndsTheProgramAtOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Выход clicked") << QStringLiteral("button");
        QTest::newRow("Esc") << QStringLiteral("esc");
        QTest::newRow("close box") << QStringLiteral("close");
    }
    void exitDuringACountEndsTheProgramAtOnce() {
        QFETCH(QString, how);
        HeldCounts held;
        Session s(nullptr, held.hooks());
        s.f.drive.writeProgramFile(QStringLiteral("known"), "the ");
        WordListFrm* w = s.startCount(QStringLiteral("big.txt"));
        QTRY_VERIFY(held.held);
        if (how == QLatin1String("button"))
            QTest::mouseClick(w->CnclBtn, Qt::LeftButton);
        else if (how == QLatin1String("esc"))
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
        QCOMPARE(s.f.shell.endCalls, 1);
        QVERIFY(held.ended);
        QCOMPARE(held.status.load(), int(CountStatus::Cancelled));
        QCOMPARE(s.f.drive.readProgramFile(QStringLiteral("known")), QByteArray("the "));
        QVERIFY(s.f.shell.messages.empty());
    }

    void formsTogetherGroupOnTheWorkerWhileTheWindowAnswers() {
        const std::thread::id windowThread = std::this_thread::get_id();
        std::atomic<bool> held{false};
        std::atomic<bool> letGo{false};
        std::atomic<bool> onWorker{false};
        CountHooks hooks;
        hooks.beforeWork = [&](const std::atomic<bool>& cancel) {
            onWorker = std::this_thread::get_id() != windowThread;
            held = true;
            while (!letGo.load() && !cancel.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        Session s(nullptr, hooks);
        s.f.drive.write(s.f.drive.host(QStringLiteral("C:\\texts\\forms.txt")), "cats cat dogs dog dog run\r\n");
        WordListFrm* w = counted(s.startCount(QStringLiteral("forms.txt")));
        QVERIFY(w);
        const QStringList plain = items(w->wordList);
        QCOMPARE(words(w->wordList), (QStringList{"dog", "cats", "cat", "dogs", "run"}));

        QTest::mouseClick(w->FormsChk, Qt::LeftButton, {}, QPoint(6, w->FormsChk->height() / 2));
        // The click has returned with the grouping held on the worker: the
        // window's thread handles its events meanwhile, the list keeps its
        // rows, and "Формы вместе" rests until the groups are in.
        QTRY_VERIFY(held.load());
        QVERIFY(onWorker.load());
        QVERIFY(w->counting() && !w->FormsChk->isEnabled());
        bool timerRan = false;
        QTimer::singleShot(0, w, [&] { timerRan = true; });
        QTRY_VERIFY(timerRan);
        QCOMPARE(items(w->wordList), plain);

        letGo = true;
        QVERIFY(counted(w));
        QVERIFY(w->FormsChk->isEnabled());
        QCOMPARE(words(w->wordList), (QStringList{"dog", "cat", "run"}));
        QCOMPARE(w->wordList->listText(0), listItemText(QStringLiteral("dog"), 3) + QStringLiteral(" — dog, dogs"));
        QCOMPARE(w->LblUnknown->text(), QStringLiteral("3"));
    }

    void backWhileGroupingStopsTheWorkerAndGoesBack() {
        std::atomic<bool> held{false};
        std::atomic<bool> sawCancel{false};
        CountHooks hooks;
        hooks.beforeWork = [&](const std::atomic<bool>& cancel) {
            held = true;
            while (!cancel.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawCancel = true;
        };
        Session s(nullptr, hooks);
        QPointer<WordListFrm> w = counted(s.startCount(QStringLiteral("small.txt")));
        QTest::mouseClick(w->FormsChk, Qt::LeftButton, {}, QPoint(6, w->FormsChk->height() / 2));
        QTRY_VERIFY(held.load());
        QTest::mouseClick(w->BackBtn, Qt::LeftButton);
        QVERIFY(sawCancel.load());
        QVERIFY(s.p->backChooser.peek() && s.p->backChooser.peek()->isVisible());
        QVERIFY(s.f.shell.messages.empty());
        QTRY_VERIFY(w.isNull());
    }

    void programGoingAwayMidCountJoinsTheWorker() {
        HeldCounts held;
        {
            Session s(nullptr, held.hooks());
            s.startCount(QStringLiteral("big.txt"));
            QTRY_VERIFY(held.held);
        }  // the program and its windows are deleted with the count still held
        QVERIFY(held.ended);
        QCOMPARE(held.status.load(), int(CountStatus::Cancelled));
    }

    void unreadableFileIsReportedInARealBoxOnceTheCountEnds() {
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        Session s(&shell);
        QPointer<WordListFrm> w;
        const EventLoopRun run = runInEventLoop([&] {
            QTest::mouseClick(s.p->startFrm->BrwsLabel, Qt::LeftButton);
            SearchFileFrm* c = s.p->searchFileFrm.peek();
            QVERIFY(c->foldList->setPath(QStringLiteral("C:\\texts")));
            c->flLst->setCurrentRow(
                c->flLst->row(c->flLst->findItems(QStringLiteral("small.txt"), Qt::MatchExactly).value(0)));
            QFile::remove(s.f.drive.host(QStringLiteral("C:\\texts\\small.txt")));
            c->goBtn->click();
            w = s.p->wordListFrm.peek();
            counted(w);  // the box opens and is answered meanwhile
        });
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY(run.boxTexts[0].startsWith(QStringLiteral("Не удалось прочитать файл «C:\\texts\\small.txt»")));
        QVERIFY(w && w->isVisible() && !w->counting());
        QCOMPARE(w->BackBtn->text(), QStringLiteral("<< назад"));
        QCOMPARE(w->LblTotal->text(), QStringLiteral("0"));
        QCOMPARE(w->wordList->listCount(), 0);
    }

    void aReadFailingHalfwayIsReportedAndListsNothing() {
        // The disk stops answering in the middle of the text, after the
        // count has taken in its first blocks.
        RealBoxShell shell(QStringLiteral("Quillmere4.3"));
        Session s(&shell);
        s.f.drive.disk->failReadsAt(s.f.drive.host(kBigPath), bigText().size() / 2);
        QPointer<WordListFrm> w;
        const EventLoopRun run = runInEventLoop([&] {
            w = s.startCount(QStringLiteral("big.txt"));
            counted(w);  // the box opens and is answered meanwhile
        });
        QCOMPARE(run.exitCode, 42);
        QCOMPARE(run.boxTexts.size(), 1);
        QVERIFY2(run.boxTexts[0].startsWith(QStringLiteral("Не удалось прочитать файл «C:\\texts\\big.txt»")) &&
                     run.boxTexts[0].contains(QStringLiteral("ошибка ввода-вывода")),
                 qPrintable(run.boxTexts[0]));
        QVERIFY(w && w->isVisible() && !w->counting());
        QCOMPARE(w->LblTotal->text(), QStringLiteral("0"));
        QCOMPARE(w->wordList->listCount(), 0);
    }

    // --- the list that reads its rows from the count

    void aMillionRowsFillWithoutReadingThem() {
        QWidget window;
        window.resize(240, 200);
        auto* list = new LongListBox(&window, true);
        list->setGeometry(10, 10, 212, 174);
        list->setCountColumn(true);
        window.show();
        auto rows = std::make_shared<CountingRows>(1'000'000);
        list->setSource(rows);
        QCoreApplication::processEvents();
        list->repaint();
        QCOMPARE(list->listCount(), 1'000'000);
        QVERIFY2(rows->reads < 1000, qPrintable(QString::number(rows->reads)));  // the rows on screen, not all
        list->scrollToBottom();
        QCoreApplication::processEvents();
        QCOMPARE(list->listText(999'999), rows->text(999'999));
        QCOMPARE(list->countColumnLayout(999'999).count, QStringLiteral("1"));
    }

    void rowsKeepTheirMarksThroughClicksAndRemovals() {
        QWidget window;
        window.resize(240, 400);
        auto* list = new LongListBox(&window, true);
        list->setGeometry(10, 10, 212, 374);
        window.show();
        auto rows = std::make_shared<CountingRows>(10);
        list->setSource(rows, {9, 7, 5, 3, 1});
        list->addItemAt(QStringLiteral("typed\t1"), 1);
        QCOMPARE(list->listCount(), 6);
        QCOMPARE(list->sourceRow(0), 9);
        QCOMPARE(list->sourceRow(1), -1);
        QCOMPARE(list->listText(1), QStringLiteral("typed\t1"));
        QCOMPARE(list->listText(2), rows->text(7));

        std::vector<int> clicks, checks;
        connect(list, &LongListBox::listClick, list, [&](int row) { clicks.push_back(row); });
        connect(list, &LongListBox::itemCheck, list, [&](int row) { checks.push_back(row); });
        // A click on a row that is not current makes it current: Click only.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(2).center());
        QCOMPARE(clicks, std::vector<int>{2});
        QVERIFY(checks.empty());
        QCOMPARE(list->currentText(), rows->text(7));
        // Space on it sets its mark; code sets another.
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(list->isSelected(2));
        list->setSelected(4, true);
        QCOMPARE(checks, (std::vector<int>{2, 4}));
        list->setSelected(4, true);  // no change, no event
        QCOMPARE(checks.size(), std::size_t(2));

        // Removing rows before a marked one keeps the mark with its row.
        list->removeItemAt(1);
        list->removeItemAt(0);
        QCOMPARE(list->listCount(), 4);
        QCOMPARE(list->listText(0), rows->text(7));
        QVERIFY(list->isSelected(0) && !list->isSelected(1) && list->isSelected(2));
        QCOMPARE(clicks, std::vector<int>{2});  // removals raise no Click
        list->clear();
        QCOMPARE(list->listCount(), 0);
        QCOMPARE(list->currentText(), QString());
    }
};

QTEST_MAIN(WordListCountTest)
#include "tst_wordlist_count.moc"
