#pragma once
// The running Quillmere program: it owns one of each code module's state
// (settings, dictionary, frequency analysis), the program-wide window
// references, and the start-up sequence.  Each window gets from it only the
// state and the outside-world services it works on; what one window asks of
// another is connected in Wiring.cpp (see README.md in this folder).
//
// Start-up: options file -> defaults and load mode -> font sizes on the
// windows (creating them hidden) -> main window shown -> (once it is on the
// screen) dictionaries -> known words.  What is typed before the
// dictionaries are in waits in the entry box and is answered when they
// arrive.  From then on everything happens in window handlers.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "dictionary/Translation.h"
#include "english/EnglishRules.h"
#include "frequency/CountEngine.h"
#include "frequency/WordCount.h"
#include "platform/Platform.h"
#include "platform/ui/WindowRef.h"
#include "settings/Bgn.h"
#include "settings/UserSettings.h"

namespace quill {

class OptFrm;
class SearchFileFrm;
class Speech;
class StartFrm;
class TranslFrm;
class WordListFrm;

class Program {
public:
    explicit Program(Platform& platform);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Platform& platform() { return platform_; }
    FileSystem& fs() { return platform_.fs(); }
    Shell& shell() { return platform_.shell(); }

    // Code module state.
    Bgn bgn;
    Translation translation;
    wordCount wordcount;
    /// What every word list window's counts run with (tests hold a count
    /// on its worker through it); none by default.
    CountHooks countHooks;
    /// The settings beyond "options" (settings.ini beside it): the folder
    /// each chooser was last used in.  The one store; the choosers get it.
    UserSettings userSettings;

    // Program-wide window references.
    WindowRef<StartFrm> startFrm;
    WindowRef<TranslFrm> TranslPopup;
    WindowRef<TranslFrm> InfoPopup;
    WindowRef<SearchFileFrm> searchFileFrm;  // the chooser of the browse label
    WindowRef<SearchFileFrm> backChooser;    // the chooser of the word list's back button
    WindowRef<WordListFrm> wordListFrm;
    WindowRef<OptFrm> optFrm;

    /// The English rules over the loaded dictionary while the switch
    /// «Разбор по правилам английского языка» is on (read at each call);
    /// null while it is off.  Made on first use and kept: Hunspell's
    /// dictionary is read once, the headword index once per dictionary load.
    EnglishRules* englishRules();
    /// The stems the English rules are made with on their first use
    /// (a test's Hunspell); none: Hunspell's own.
    void setEnglishStems(std::shared_ptr<const HunspellStems> stems) { englishStems_ = std::move(stems); }

    /// A new chooser, taking the font sizes in effect; the references use
    /// it, and the save button's chooser is one that no reference holds.
    SearchFileFrm* newChooser();

    /// Loads the dictionaries of LoadModeCode into a table that starts again
    /// at index 0; a missing dictionary is reported.
    void reloadDictionaries();

    /// The start-up sequence; called once.  It returns with the main window
    /// shown; the dictionaries and the known words load from the event loop
    /// once the window has been drawn (startDone() then turns true).
    void StartProgram();
    /// True once the start-up's dictionaries and known words are in.
    bool startDone() const { return startDone_; }
    /// Runs `step` once the start-up is done, at once when it is: a request
    /// of the command line or of a later start (open a text, look a word up)
    /// never runs before the dictionaries and the known words are in.
    void whenStarted(std::function<void()> step);
    /// Deletes the temporary files that a write of "known" or "options" cut
    /// short left behind (clearInterruptedWrites of Bgn.h); the first step
    /// of StartProgram.
    static void clearInterruptedWrites(const FileSystem& fs);

    /// Sets the three font sizes on their controls (see the table in
    /// Program.cpp), creating hidden windows for empty references.
    void ApplyFontSizes(quint8 textBoxSize, quint8 labelSize, quint8 buttonSize);

    // What the desktop asks of the running program (app/: the command line
    // and a later start of the program); Wiring.cpp.
    /// True when `word`, typed into the entry box, would show a translation
    /// (its own, or a base form's through the suffix rules).
    bool hasTranslation(const QString& word);
    /// Types `word` into the entry box, which shows its translation, and
    /// brings the main window to the front with the keyboard in the box.
    void lookUp(const QString& word);
    /// The frequency analysis of the host file `hostPath` straight away, as
    /// the chooser starts it: the word list after the count.
    void openText(const QString& hostPath);
    /// Brings the window the user works in to the front.
    void bringToFront();
    /// The engine that speaks a translation's headword (not owned; it
    /// outlives the program); none: the speak control is disabled.
    void setSpeech(Speech* speech);

    /// Keeps a window alive until the program ends, whatever reference drops it.
    template <class W>
    W* adopt(W* w) {
        owned_.emplace_back(w);
        return w;
    }

private:
    // Wiring.cpp: the references' factories, each connecting the new
    // window's requests to what answers them.
    void wireWindows();
    StartFrm* newMainWindow();
    WordListFrm* newWordList();
    OptFrm* newOptionsDialog();

    // Ctrl+P in `window`: the shown translation's headword spoken.
    void addSpeakKey(QWidget* window);
    // The rest of the start-up, after the main window is on the screen.
    void finishStart();

    Platform& platform_;
    Speech* speech_ = nullptr;
    std::vector<QPointer<QObject>> owned_;
    bool startDone_ = false;
    std::vector<std::function<void()>> afterStart_;
    std::unique_ptr<EnglishRules> english_;
    std::shared_ptr<const HunspellStems> englishStems_;
    // Whether the next main window goes on the screen before its controls
    // are made (the start's first window).
    bool mainMapsFirst_ = false;
};

}  // namespace quill
