#pragma once
// Real message boxes in a running event loop, as in the programs: a test
// shell forwards its message boxes to the desktop shell (a real QMessageBox),
// and runInEventLoop() runs the application's own loop while `act` opens
// one, answering each box that appears with a key press.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/ui/DesktopShell.h"
#include "tests/support/TestShell.h"

namespace quill::test {

/// A test shell whose message boxes are real ones.
class RealBoxShell : public TestShell {
public:
    /// Made as the programs make theirs (this also settles how the toolkit
    /// treats the last window closing).
    explicit RealBoxShell(const QString& programName) : desktop(programName) {}

    MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override {
        messages.push_back({text, title, icon, buttons});
        return desktop.messageBox(text, title, icon, buttons);
    }

    DesktopShell desktop;
};

struct EventLoopRun {
    int exitCode = -1;     // what QApplication::exec() returned
    QStringList boxTexts;  // the texts of the boxes that were shown and answered
};

/// Runs QApplication::exec(): `act` runs once the loop is running; each real
/// message box that opens is answered by pressing `key` on it; once `act`
/// has returned and the loop has run on a little, the loop is ended with
/// code 42.  A program that ended on its own returns another code.
inline EventLoopRun runInEventLoop(const std::function<void()>& act, Qt::Key key = Qt::Key_Return) {
    EventLoopRun run;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            run.boxTexts.append(box->text());
            QTest::keyClick(box, key);
        }
    });
    answer.start(50);
    QTimer::singleShot(0, [&] {
        act();
        QTimer::singleShot(300, [] { QCoreApplication::exit(42); });
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-2); });  // never hang
    run.exitCode = QApplication::exec();
    answer.stop();
    return run;
}

}  // namespace quill::test
