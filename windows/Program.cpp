#include "windows/Program.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "settings/OptionTexts.h"
#include "windows/OptFrm.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

namespace quill {
namespace {

// Calls `then` once from the event loop after `w`'s window has been exposed
// (and so drawn: the toolkit paints a window as it handles its exposure), or
// after a short wait for a window that is never exposed (minimised, hidden
// by the window manager).  Nothing is called once `w` is gone.
void afterFirstExpose(QWidget* w, std::function<void()> then) {
    class Watch : public QObject {
    public:
        Watch(QWidget* w, std::function<void()> then) : QObject(w), widget_(w), then_(std::move(then)) {
            if (QWindow* window = w->windowHandle(); window && !window->isExposed())
                window->installEventFilter(this);
            else
                fire();
            QTimer::singleShot(500, this, &Watch::fire);
        }

    protected:
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Expose)
                fire();
            return false;
        }

    private:
        void fire() {
            if (fired_)
                return;
            fired_ = true;
            // After the exposure has been handled and the window drawn.
            QTimer::singleShot(0, widget_, then_);
            deleteLater();
        }
        QWidget* widget_;
        std::function<void()> then_;
        bool fired_ = false;
    };
    new Watch(w, std::move(then));
}

// Whether the main window at `sizes` keeps its designed size without
// measuring a text: the designed sizes on a screen of the designed 96 dots
// per inch, where the designed texts fit the designed controls (the start-up
// test holds it).  A font much wider than the designed one would still grow
// the window, once it is on the screen.
bool sizeNeedsNoFont(const FontSizes& sizes) {
    const FontSizes designed;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return sizes.textBox == designed.textBox && sizes.label == designed.label && sizes.button == designed.button &&
           screen && qRound(screen->logicalDotsPerInchY()) == 96;
}

}  // namespace

Program::Program(Platform& platform)
    : bgn(platform.fs()),
      translation(platform.fs()),
      wordcount(platform.fs()),
      userSettings(platform.fs()),
      platform_(platform) {
    wireWindows();
}

void Program::reloadDictionaries() {
    const QStringList problems = translation.reload(qint32(bgn.Options.LoadModeCode));
    if (!problems.isEmpty())
        shell().messageBox(
            problems.join(QLatin1Char('\n')) + QStringLiteral("\n\nПереустановите программу, чтобы вернуть словарь."),
            QString(), MsgIcon::Error);
}

Program::~Program() {
    for (auto& p : owned_)
        delete p.data();
}

void Program::clearInterruptedWrites(const FileSystem& fs) {
    quill::clearInterruptedWrites(fs);
}

void Program::StartProgram() {
    // A write of "known" or "options" cut short (the program killed between
    // writing the temporary file and renaming it) leaves that hidden
    // temporary file behind; it goes before anything is read.
    clearInterruptedWrites(platform_.fs());
    if (const Outcome read = bgn.readOptions(); !read) {
        shell().messageBox(QStringLiteral("Не удалось открыть или создать файл настроек.\n%1\n\n"
                                          "Программа запустится с настройками по умолчанию.")
                               .arg(read.message()),
                           QString(), MsgIcon::Error);
    }
    bgn.settleDefaults();
    // The window first, with its font sizes: the other windows the sizes
    // reach (made hidden), the dictionaries and the known words follow once
    // it is on the screen.  Its entry box keeps what is typed until the
    // dictionaries are in.
    // Where its size needs no text measured, the window goes on the screen
    // as soon as it is made, before its controls and the set-up of the fonts
    // they lay their texts out in.  Otherwise it may grow to fit its texts,
    // and it is shown at the size it grew to, which the window manager
    // places.
    mainMapsFirst_ = sizeNeedsNoFont(fontSizesOf(bgn.Options));
    StartFrm* main = startFrm.get();
    mainMapsFirst_ = false;
    main->applyFontSizes(fontSizesOf(bgn.Options));
    main->setDictionariesReady(false);
    main->showForm();
    afterFirstExpose(main, [this] { finishStart(); });
}

void Program::finishStart() {
    ApplyFontSizes(bgn.Options.TextBoxFontSize, bgn.Options.LabelFontSize, bgn.Options.ButtonFontSize);
    reloadDictionaries();
    if (StartFrm* main = startFrm.peek())
        main->setDictionariesReady(true);
    if (const Outcome loaded = wordcount.LoadKnownWords(); !loaded)
        shell().messageBox(QStringLiteral("Не удалось прочитать список известных слов.\n%1").arg(loaded.message()),
                           QString(), MsgIcon::Error);
    startDone_ = true;
    for (auto& step : std::exchange(afterStart_, {}))
        step();
}

void Program::whenStarted(std::function<void()> step) {
    if (startDone_)
        step();
    else
        afterStart_.push_back(std::move(step));
}

// The controls and sizes, in this order:
//   main window  toTrnsl (text boxes), trLbl (labels), BrwsLabel (buttons),
//                brsLbl (labels), EngWrdList (text boxes)
//   chooser      foldList, flLst (text boxes), fldLbl, flLbl (labels)
//   word list    wordList (text boxes), totalLabel, prcLbl, LblTotal,
//                LblPercent (labels)
//   options      txtBoxFontSize, labelsFontSize, buttFontSize (text boxes),
//                labelsfont, txtBoxfont, buttonsFont (labels)
// Each window sets its own and grows where a text would not show whole;
// the translation popup's text follows the text-box size.  No other
// control's font changes, and the button size reaches "Обзор..." only.  The windows are reached in this order, each
// created hidden where its reference holds none.
void Program::ApplyFontSizes(quint8 textBoxSize, quint8 labelSize, quint8 buttonSize) {
    const FontSizes sizes{textBoxSize, labelSize, buttonSize};
    startFrm->applyFontSizes(sizes);
    searchFileFrm->applyFontSizes(sizes);
    wordListFrm->applyFontSizes(sizes);
    optFrm->applyFontSizes(sizes);
    if (TranslFrm* popup = TranslPopup.peek())
        popup->setTextSize(textBoxSize);
}

EnglishRules* Program::englishRules() {
    if (!userSettings.englishRules())
        return nullptr;
    if (!english_) {
        english_ = englishStems_ ? std::make_unique<EnglishRules>(englishStems_) : std::make_unique<EnglishRules>();
        // Hunspell's library is opened here, on the first use of the rules:
        // where it is missing the suffix rules answer alone, and the user
        // is told once.
        if (QString problem = english_->stems().problem(); !problem.isEmpty()) {
            problem[0] = problem[0].toUpper();
            shell().messageBox(problem + QStringLiteral(".\n\nДо тех пор словарные формы находятся только по правилам "
                                                        "окончаний."),
                               QString(), MsgIcon::Error);
        }
    }
    english_->sync(translation);
    return english_.get();
}

}  // namespace quill
