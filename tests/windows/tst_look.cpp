// How the windows look and read: the popup that follows the entry box and
// the main window, windows that grow with their fonts, text that stays
// readable under a dark desktop palette, scroll bars that can be seen, and
// what a screen reader is told.
#include <QAccessible>
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <cmath>

#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"
#include "tests/windows/ProgramFixture.h"
#include "windows/Look.h"
#include "windows/OptFrm.h"
#include "windows/PopupRule.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

using namespace quill;
using namespace quill::test;

namespace {

QByteArray optionsRecord(int textBoxes, int labels, int buttons, int loadMode = 1) {
    const char bytes[] = {char(textBoxes), char(labels), char(buttons), char(loadMode)};
    return QByteArray(bytes, 4);
}

// Types any text into the entry box, as key presses carrying that text.
void typeInto(StartFrm* main, const QString& text) {
    main->toTrnsl->setFocus();
    for (const QChar c : text)
        if (c == QLatin1Char('\b'))
            QTest::keyClick(main->toTrnsl, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, main->toTrnsl, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

double relativeLuminance(const QColor& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// What of `c`'s text is cut in its font, as the toolkit lays it out; empty
// when all of it shows.
QString cutText(QWidget* c) {
    const QFontMetrics fm(c->font());
    if (auto* l = qobject_cast<Label*>(c)) {
        if (l->text().isEmpty())
            return {};
        const QRect room = l->contentsRect();
        if (l->shrinksToFit())
            return QFontMetrics(l->shownFont()).horizontalAdvance(l->text()) <= room.width() ? QString() : l->text();
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
        const QRect used = fm.boundingRect(room, flags, l->text());
        return room.contains(used) ? QString() : l->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(c)) {
        const QLineEdit* field = combo->lineEdit();
        const bool whole =
            field->height() >= fm.height() && field->width() >= fm.horizontalAdvance(combo->currentText());
        return whole ? QString() : QStringLiteral("combo ") + combo->currentText();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        return edit->minimumSizeHint().height() <= edit->height() ? QString() : QStringLiteral("typed text");
    if (auto* view = qobject_cast<QAbstractItemView*>(c))
        return 2 * fm.height() <= view->contentsRect().height() ? QString() : QStringLiteral("list rows");
    return QStringLiteral("unknown control");
}

// The controls whose fonts the user sizes, window by window.
QList<QWidget*> sizedControls(Program& p) {
    StartFrm* m = p.startFrm.peek();
    SearchFileFrm* c = p.searchFileFrm.peek();
    WordListFrm* w = p.wordListFrm.peek();
    OptFrm* o = p.optFrm.peek();
    return {m->toTrnsl,        m->trLbl,        m->BrwsLabel,  m->brsLbl,     m->EngWrdList,
            c->foldList,       c->flLst,        c->fldLbl,     c->flLbl,      w->wordList,
            w->totalLabel,     w->prcLbl,       w->LblTotal,   w->LblPercent, o->txtBoxFontSize,
            o->labelsFontSize, o->buttFontSize, o->labelsfont, o->txtBoxfont, o->buttonsFont};
}

// A dark desktop: light text on dark grounds, as a dark theme sets it.
QPalette darkPalette() {
    QPalette p;
    const QColor dark(0x2b, 0x2b, 0x2b), darker(0x1e, 0x1e, 0x1e), light(0xee, 0xee, 0xee);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::ToolTipBase, QPalette::AlternateBase})
        p.setColor(role, dark);
    p.setColor(QPalette::Base, darker);
    for (auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText, QPalette::BrightText})
        p.setColor(role, light);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// Keeps a palette and style for one test and puts the previous ones back.
struct DesktopLook {
    explicit DesktopLook(const QPalette& palette) : previous(QApplication::palette()) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(palette);
    }
    ~DesktopLook() { QApplication::setPalette(previous); }
    QPalette previous;
};

}  // namespace

class LookTest : public QObject {
    Q_OBJECT
private slots:
    // --- the translation popup

    // English only loaded: a Russian word has no answer, and an empty box
    // asks nothing; either way the previous translation goes.
    void popupHidesWhenThereIsNoAnswer_data() {
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("keys");
        QTest::newRow("a Russian word with English only") << true << QStringLiteral("дом");
        QTest::newRow("the box emptied") << false << QStringLiteral("\b\b\b");
    }
    void popupHidesWhenThereIsNoAnswer() {
        QFETCH(bool, selectAll);
        QFETCH(QString, keys);
        ProgramFixture f;
        f.drive.writeProgramFile(QStringLiteral("options"), optionsRecord(8, 8, 8, 2));
        Program& p = f.start();
        StartFrm* m = p.startFrm.peek();
        typeInto(m, QStringLiteral("cat"));
        TranslFrm* popup = p.TranslPopup.peek();
        QVERIFY(popup && popup->isVisible());
        QVERIFY(popup->TransTxtNoScroll->toPlainText().contains(QStringLiteral("кошка")));
        if (selectAll)
            QTest::keyClick(m->toTrnsl, Qt::Key_A, Qt::ControlModifier);
        typeInto(m, keys);
        QVERIFY(!popup->isVisible());
        QTest::keyClick(m->toTrnsl, Qt::Key_A, Qt::ControlModifier);
        typeInto(m, QStringLiteral("cat"));  // an answer shows it again
        QVERIFY(popup->isVisible());
    }

    // The popup's text takes the text-box size; 8 keeps the designed 8.25.
    void popupTextFollowsTheTextBoxSize_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("points");
        QTest::newRow("designed") << 8 << 8.25;
        QTest::newRow("smaller") << 6 << 6.1875;
        QTest::newRow("typed 14") << 14 << 14.4375;
    }
    void popupTextFollowsTheTextBoxSize() {
        QFETCH(int, size);
        QFETCH(double, points);
        ProgramFixture f;
        f.drive.writeProgramFile(QStringLiteral("options"), optionsRecord(size, 8, 8));
        Program& p = f.start();
        StartFrm* m = p.startFrm.peek();
        typeInto(m, QStringLiteral("cat"));
        TranslFrm* popup = p.TranslPopup.peek();
        QCOMPARE(popup->TransTxtNoScroll->font().pointSizeF(), points);
        QVERIFY(popup->TransTxtNoScroll->font().pointSizeF() >= m->toTrnsl->font().pointSizeF());
        if (size == 8)
            QCOMPARE(twWidth(popup), 5775);
        // A new size from the options dialog reaches the popup at once.
        OptFrm* o = p.optFrm.peek();
        o->txtBoxFontSize->setText(QStringLiteral("10"));
        o->OKBtn->click();
        QCOMPARE(popup->TransTxtNoScroll->font().pointSizeF(), 10.3125);
    }

    void popupMovesUpNearTheBottomAndFollowsTheMainWindow() {
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* m = p.startFrm.peek();
        const QRect screen = m->screen()->availableGeometry();
        setTwLeft(m, 300);
        setTwTop(m, (screen.bottom() - 40) * kTwipsPerPixel);  // the window reaches past the bottom
        QCoreApplication::processEvents();
        const QString text = QStringLiteral("1. n бег\r\n").repeated(14);
        QVERIFY(p.translation.reloadBytes(vocBytes({QStringLiteral("cat\t") + text})));
        typeInto(m, QStringLiteral("cat"));
        TranslFrm* popup = p.TranslPopup.peek();
        QVERIFY(popup->isVisible());
        // Whole and unscrolled, moved up to end at the screen's bottom.
        QVERIFY(!popup->TransTxtScroll->isVisible());
        QCOMPARE(popup->TransTxtNoScroll->verticalScrollBar()->maximum(), 0);
        QVERIFY(twHeight(popup) >=
                translationLayout(PopupVariant::MainWindow, popup->TransTxtNoScroll->toPlainText().size()).popupHeight);
        QVERIFY(popup->frameGeometry().bottom() <= screen.bottom());
        QVERIFY(popup->frameGeometry().bottom() >= screen.bottom() - 1);
        QVERIFY(twTop(popup) < twTop(m));
        // The main window moved: the popup goes along, beside it.
        setTwTop(m, 600);
        setTwLeft(m, 900);
        QCoreApplication::processEvents();
        QTRY_COMPARE(twLeft(popup), twLeft(m) + twWidth(m) + 20);
        QCOMPARE(twTop(popup), twTop(m));
    }

    // --- windows that grow with their fonts

    // Every caption and typed text of the sized controls shows whole at
    // the offered sizes and at sizes typed up to 255; at the defaults the
    // windows keep their designed sizes.
    void everyCaptionIsWholeAtEverySize_data() {
        QTest::addColumn<int>("textBoxes");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("buttons");
        const int offered[][3] = {{6, 6, 7}, {7, 7, 8}, {8, 8, 8}, {9, 9, 9}, {10, 9, 10}, {11, 9, 10}, {12, 9, 10}};
        for (const auto& s : offered)
            QTest::addRow("offered %d %d %d", s[0], s[1], s[2]) << s[0] << s[1] << s[2];
        const int typed[][3] = {{13, 13, 13},    {14, 14, 14}, {24, 24, 24}, {72, 72, 72},
                                {255, 255, 255}, {255, 8, 8},  {8, 255, 8},  {8, 8, 255}};
        for (const auto& s : typed)
            QTest::addRow("typed %d %d %d", s[0], s[1], s[2]) << s[0] << s[1] << s[2];
    }
    void everyCaptionIsWholeAtEverySize() {
        QFETCH(int, textBoxes);
        QFETCH(int, labels);
        QFETCH(int, buttons);
        ProgramFixture f;
        f.drive.writeProgramFile(QStringLiteral("options"), optionsRecord(textBoxes, labels, buttons));
        Program& p = f.start();
        p.startFrm.peek()->toTrnsl->setText(QStringLiteral("Перевести"));  // typed text, too
        // Shown, so that every control is laid out as the user sees it.
        for (QWidget* window : {static_cast<QWidget*>(p.optFrm.peek()), static_cast<QWidget*>(p.searchFileFrm.peek()),
                                static_cast<QWidget*>(p.wordListFrm.peek())})
            window->show();
        p.startFrm.peek()->EngWrdList->show();
        QCoreApplication::processEvents();
        for (QWidget* c : sizedControls(p))
            QVERIFY2(cutText(c).isEmpty(), qPrintable(c->objectName() + QStringLiteral(": ") + cutText(c)));
        const bool defaults = textBoxes == 8 && labels == 8 && buttons == 8;
        // The options dialog: its designed size and the strip of the English
        // rules switch below it.
        const QList<QPair<QWidget*, QSize>> designed = {{p.startFrm.peek(), {3405, 5865}},
                                                        {p.optFrm.peek(), {3420, 3540 + 405}},
                                                        {p.searchFileFrm.peek(), {3420, 5850}}};
        for (const auto& [window, size] : designed) {
            const QSize shown = window->size() * kTwipsPerPixel;
            if (defaults)
                QCOMPARE(shown, size);
            else
                QVERIFY(shown.width() >= size.width() && shown.height() >= size.height());
        }
    }

    // --- readable under a dark desktop palette

    // A control that fixes its background fixes its text colour with it.
    void darkPaletteKeepsFixedBackgroundsReadable() {
        DesktopLook dark(darkPalette());
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* m = p.startFrm.peek();
        typeInto(m, QStringLiteral("ca"));
        p.optFrm->showForm();
        QTest::mouseClick(m->BrwsLabel, Qt::LeftButton);
        const QList<QWidget*> windows = {m, p.TranslPopup.peek(), p.optFrm.peek(), p.searchFileFrm.peek(),
                                         p.wordListFrm.peek()};
        int checked = 0;
        for (QWidget* window : windows) {
            QList<QWidget*> all = window->findChildren<QWidget*>();
            all.prepend(window);
            for (QWidget* w : all) {
                if (!w->property("quillBackColor").isValid())
                    continue;
                const QPalette pal = w->palette();
                const bool textual = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                                     qobject_cast<QPlainTextEdit*>(w);
                const QColor text = pal.color(QPalette::Active, textual ? QPalette::Text : QPalette::WindowText);
                const QColor back = pal.color(QPalette::Active, textual ? QPalette::Base : QPalette::Window);
                QVERIFY2(contrast(text, back) >= 4.5,
                         qPrintable(window->objectName() + QLatin1Char(' ') + w->objectName() + QLatin1Char(' ') +
                                    text.name() + QStringLiteral(" on ") + back.name()));
                ++checked;
            }
        }
        QVERIFY(checked >= 8);  // the entry box, the lists, the popup's boxes, the windows
    }

    // --- scroll bars

    // The handle stands out from its track by 3:1 at least, in every list
    // and scrolling box.
    void scrollBarHandlesStandOut_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("completion list") << 0;
        QTest::newRow("word list") << 1;
        QTest::newRow("popup text") << 2;
    }
    void scrollBarHandlesStandOut() {
        QFETCH(int, kind);
        QWidget window;
        window.resize(200, 200);
        QAbstractScrollArea* area = nullptr;
        if (kind == 0) {
            auto* list = new ListBox(&window);
            for (int i = 0; i < 60; ++i)
                list->addItemAt(QStringLiteral("word %1").arg(i));
            setBackColor(list, look::kEntryBack);
            area = list;
        } else if (kind == 1) {
            auto* list = new LongListBox(&window, true);
            for (int i = 0; i < 60; ++i)
                list->addItemAt(QStringLiteral("word %1").arg(i));
            setBackColor(list, look::kEntryBack);
            area = list;
        } else {
            auto* box = new MultiLineBox(&window, true);
            box->setPlainText(QStringLiteral("line\n").repeated(80));
            setBackColor(box, look::kTooltipBack);
            area = box;
        }
        area->setGeometry(0, 0, 160, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar* bar = area->verticalScrollBar();
        QVERIFY(bar->isVisible() && bar->maximum() > 0);
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.pageStep = bar->pageStep();
        opt.singleStep = bar->singleStep();
        opt.upsideDown = bar->invertedAppearance();
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
        const QImage shot = bar->grab().toImage();
        const QColor handleColour = shot.pixelColor(handle.center());
        const QColor trackColour = shot.pixelColor(groove.center().x(), groove.bottom() - 3);
        QVERIFY(!handle.contains(groove.center().x(), groove.bottom() - 3));
        QVERIFY2(contrast(handleColour, trackColour) >= 3.0,
                 qPrintable(handleColour.name() + QStringLiteral(" on ") + trackColour.name()));
    }

    // --- screen readers

    void screenReadersHearWindowsAndNamedBoxes() {
        ProgramFixture f;
        Program& p = f.start();
        auto view = [](QObject* o) { return QAccessible::queryAccessibleInterface(o); };
        StartFrm* m = p.startFrm.peek();
        QCOMPARE(view(m)->role(), QAccessible::Window);
        QCOMPARE(view(m)->text(QAccessible::Name), QStringLiteral("Quillmere 4.3"));
        OptFrm* o = p.optFrm.peek();
        QCOMPARE(view(o)->role(), QAccessible::Dialog);
        QCOMPARE(view(o)->text(QAccessible::Name), QStringLiteral("Настройки"));
        QCOMPARE(o->windowTitle(), QStringLiteral(" "));  // the title bar as designed
        for (QWidget* w :
             {static_cast<QWidget*>(p.searchFileFrm.peek()), static_cast<QWidget*>(p.wordListFrm.peek())}) {
            QCOMPARE(view(w)->role(), QAccessible::Window);
            QCOMPARE(view(w)->text(QAccessible::Name), w->windowTitle().trimmed());
        }
        // The size boxes are read by the label beside them, where the
        // focus is: in the box's text field.
        const QList<QPair<QComboBox*, QString>> boxes = {{o->txtBoxFontSize, QStringLiteral("текстовых полей")},
                                                         {o->labelsFontSize, QStringLiteral("подписей")},
                                                         {o->buttFontSize, QStringLiteral("кнопок")}};
        for (const auto& [box, label] : boxes) {
            QVERIFY2(view(box->lineEdit())->text(QAccessible::Name).contains(label),
                     qPrintable(view(box->lineEdit())->text(QAccessible::Name)));
            QVERIFY2(view(box)->text(QAccessible::Name).contains(label),
                     qPrintable(view(box)->text(QAccessible::Name) + QString::number(view(box)->role())));
        }
        // The word list's numbers are read with the label above them.
        f.drive.write(f.drive.host(QStringLiteral("C:\\texts\\book.txt")), "The cat saw the dog.\r\n");
        QTest::mouseClick(m->BrwsLabel, Qt::LeftButton);
        SearchFileFrm* c = p.searchFileFrm.peek();
        QVERIFY(c->foldList->setPath(QStringLiteral("C:\\texts")));
        clickRow(c->flLst, rowOf(c->flLst, QStringLiteral("book.txt")));
        QTest::mouseClick(c->goBtn, Qt::LeftButton);
        WordListFrm* w = counted(p.wordListFrm.peek());
        QCOMPARE(view(w->LblTotal)->text(QAccessible::Name), QStringLiteral("Всего: ") + w->LblTotal->text());
        QVERIFY(view(w->LblPercent)->text(QAccessible::Name).startsWith(QStringLiteral("%")));
    }

    // A translation is announced as it appears; F6 takes the keyboard into
    // it to read and scroll, and Esc back to the entry box.
    void translationIsAnnouncedAndF6ReadsIt() {
        QStringList heard;
        setAnnouncementSink([&](QWidget*, const QString& text) { heard.append(text); });
        ProgramFixture f;
        Program& p = f.start();
        StartFrm* m = p.startFrm.peek();
        QVERIFY(QTest::qWaitForWindowActive(m));
        typeInto(m, QStringLiteral("cat"));
        QVERIFY(!heard.isEmpty());
        QVERIFY(heard.last().contains(QStringLiteral("кошка")));
        TranslFrm* popup = p.TranslPopup.peek();
        QVERIFY(m->toTrnsl->hasFocus());  // showing the popup leaves the keyboard where it was
        QTest::keyClick(m->toTrnsl, Qt::Key_F6);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(popup->TransTxtNoScroll));
        QTest::keyClick(popup->TransTxtNoScroll, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m->toTrnsl));
        QCOMPARE(f.shell.endCalls, 0);
        setAnnouncementSink(nullptr);
    }
};

QTEST_MAIN(LookTest)
#include "tst_look.moc"
