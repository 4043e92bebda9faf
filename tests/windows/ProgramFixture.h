#pragma once
// A whole Quillmere program over a temporary drive C:, with a test shell that
// answers message boxes and observes the end of the program.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <memory>

#include "frequency/ListItem.h"
#include "platform/Codepage1251.h"
#include "platform/Platform.h"
#include "platform/ui/Controls.h"
#include "tests/support/TempDrive.h"
#include "tests/support/TestShell.h"
#include "tests/support/VocBytes.h"
#include "windows/Program.h"
#include "windows/SearchFileFrm.h"
#include "windows/WordListFrm.h"

namespace quill::test {

/// A small English-Russian table with a homonym group and inflection bases.
inline QStringList englishLines() {
    return {
        QStringLiteral("act\tn акт, действие"), QStringLiteral("bank I\tn берег"),
        QStringLiteral("bank II\tn банк"),      QStringLiteral("bankbook\tn банковская книжка"),
        QStringLiteral("box\tn коробка"),       QStringLiteral("cat\tn кошка"),
        QStringLiteral("catalog\tn каталог"),   QStringLiteral("catch\tv ловить"),
        QStringLiteral("city\tn город"),        QStringLiteral("dog\tn собака"),
        QStringLiteral("quick\ta быстрый"),     QStringLiteral("read\tv читать"),
        QStringLiteral("run\tv бежать"),        QStringLiteral("the\tопределённый артикль"),
    };
}

inline QStringList russianLines() {
    return {
        QStringLiteral("банк\tbank"),
        QStringLiteral("кошка\tcat"),
        QStringLiteral("ёлка\tfir-tree"),
    };
}

/// Keeps the offscreen platform's "does not support raise()" out of the log.
inline void quietOffscreenWarnings() {
    static const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.contains(QLatin1String("does not support raise()")) ||
                message.contains(QLatin1String("propagateSizeHints")))
                return;
            previous(type, context, message);
        });
}

/// The text file chooser on screen, if one is.
inline SearchFileFrm* shownChooser() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<SearchFileFrm*>(top); c && c->isVisible())
            return c;
    return nullptr;
}

/// The word list window once its count has filled the list (the count runs
/// on a worker thread); null stays null.
inline WordListFrm* counted(WordListFrm* w) {
    const QPointer<WordListFrm> window(w);
    if (w && w->counting() && !QTest::qWaitFor([&] { return !window || !window->counting(); }, 20000))
        qWarning("the count did not finish");
    return window;
}

// The rows of a list (ListBox or LongListBox) as the window tests read them.
template <class List>
QStringList items(const List* list) {
    QStringList out;
    for (int i = 0; i < list->listCount(); ++i)
        out.append(list->listText(i));
    return out;
}

/// The word of each row.
template <class List>
QStringList words(const List* list) {
    QStringList out;
    for (int i = 0; i < list->listCount(); ++i)
        out.append(itemWord(list->listText(i)));
    return out;
}

/// The first row whose text or word is `text`; -1 when there is none.
template <class List>
int rowOf(const List* list, const QString& text) {
    for (int i = 0; i < list->listCount(); ++i)
        if (list->listText(i) == text || itemWord(list->listText(i)) == text)
            return i;
    return -1;
}

/// A mouse click at the middle of a row, through the list's viewport.
inline void clickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCoreApplication::processEvents();
}
inline void clickRow(LongListBox* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    QCoreApplication::processEvents();
}

/// A left click on a button, as a user gives it.
inline void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

/// A left click at the middle of a control, and its events handled.
inline void clickCentre(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
}

/// Puts the check mark on the row of `word` in the word list.
inline void check(WordListFrm* w, const QString& word) {
    w->wordList->setSelected(rowOf(w->wordList, word), true);
}

/// Clicks "Формы вместе" as a user does and waits until the rows it asks for
/// are in place (the grouping runs on the count's worker).
inline void toggleForms(WordListFrm* w) {
    QTest::mouseClick(w->FormsChk, Qt::LeftButton, {}, QPoint(6, w->FormsChk->height() / 2));
    counted(w);
}

class ProgramFixture {
public:
    explicit ProgramFixture(bool withDictionaries = true) {
        quietOffscreenWarnings();
        if (withDictionaries) {
            drive.writeProgramFile(QStringLiteral("vocE-R"), vocBytes(englishLines()));
            drive.writeProgramFile(QStringLiteral("vocR-E"), vocBytes(russianLines()));
        }
    }

    /// Creates the program and runs its start-up.
    Program& start() {
        platform = std::make_unique<Platform>(drive.fs, otherShell ? *otherShell : shell);
        program = std::make_unique<Program>(*platform);
        program->StartProgram();
        QCoreApplication::processEvents();
        // The dictionaries load once the main window is on the screen.
        if (!program->startDone() && !QTest::qWaitFor([&] { return program->startDone(); }, 5000))
            qWarning("the start-up did not finish");
        return *program;
    }

    TempDrive drive;
    TestShell shell;
    Shell* otherShell = nullptr;  // used in place of `shell` when set
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Program> program;
};

}  // namespace quill::test
