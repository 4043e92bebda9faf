#pragma once
// The main window: the entry box, the completion list under it, the small
// labels of the top row and the frequency-analysis band at the bottom.  It
// translates what is typed itself; the popups, the options dialog and the
// chooser are other windows, which it asks for through its signals
// (connected in Wiring.cpp).

#include <functional>

#include "dictionary/Translation.h"
#include "english/EnglishRules.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quill {

class Bgn;
class FileSystem;
class Shell;
struct FontSizes;

class StartFrm : public Form {
    Q_OBJECT
public:
    /// When the window goes on the screen: after its controls are made (the
    /// window is shown by its owner), or before them, as the program's first
    /// window: the window system then maps it while the controls and the
    /// fonts they lay their text out in are made.
    enum class Arrival { AfterControls, BeforeControls };

    /// `bgn` gives the load mode in effect; the file system and the shell
    /// serve the mail to the author and the end of the program.
    StartFrm(Translation& translation, const Bgn& bgn, const FileSystem& fs, Shell& shell,
             Arrival arrival = Arrival::AfterControls);

    /// English rules: `rules` answers the English rules in effect, or null
    /// while their switch is off.  With them a typed or pasted English word
    /// is answered by translateEnglish (english/EnglishRules.h).
    void setEnglishRules(std::function<EnglishRules*()> rules) { english_ = std::move(rules); }

    QPushButton* CancelBtn;  // "cancel", outside the visible area: only Esc presses it
    TextBox* toTrnsl;        // the entry box
    ListBox* EngWrdList;     // the completion list under it
    Label* trLbl;            // "Перевести слово:"
    Label* BrwsLabel;        // "Обзор...", drawn on Shape3 as a button: the text file chooser
    Shape* Shape3;           // the dark frame that makes "Обзор..." a button
    Label* Tools;            // "*": the options dialog
    Shape* Shape1;           // the frame around "*"
    Label* Sobaka;           // "@" (in Russian "собака"): a mail to the author
    Label* QuestLbl;         // " i ": the information text
    Shape* Shape2;           // the frame around "@"
    Shape* QuestArea;        // the frame around " i "
    Shape* Line1;            // the upper edge of the bottom band
    Label* brsLbl;     // "Провести частотный анализ текста:", left of "Обзор..."
    Shape* Shape4;     // the dark bottom band
    Label* Label_Z;    // decoration: a large "z" in the background colour
    Label* Label_a;    // decoration: a large "a" in the background colour
    Shape* Line2;      // the lower edge of the top row
    Label* Label_bck;  // decoration: tiny background words around the two letters

    /// Translates the entry box's text, refills the completion list and
    /// asks for the translation beside this window (translationReady): the
    /// request gets the entry box's text, caret and the load mode, and this
    /// window applies what it returns (applyRequest).
    void TranslateAndFill();

    /// Whether the dictionaries are in.  Until they are, what is typed stays
    /// in the entry box unanswered; when they arrive it is answered at once.
    void setDictionariesReady(bool ready);

    /// Enables or disables "Обзор..." (disabled while an analysis is shown).
    void setBrowseEnabled(bool enabled);

    /// Sets the user's sizes on the entry box, the list and the labels of
    /// the font-size table; the browse label takes the button size.
    void applyFontSizes(const FontSizes& sizes);

signals:
    /// A translation to show in the translation popup beside this window.
    void translationReady(const QString& text);
    /// The entry box asks nothing or has no answer (empty, or a word of a
    /// dictionary that is not loaded): the previous translation goes.
    void translationGone();
    /// F6: the keyboard into the translation beside this window.
    void translationReadWanted();
    /// The entry box's text changed: the information popup goes.
    void entryChanged();
    /// "*": the options dialog, this window staying usable.
    void optionsWanted();
    /// "Обзор...": this window has hidden itself; a fresh chooser in its place.
    void chooserWanted();
    /// " i ": the information text beside this window.
    void informationWanted(const QString& text);
    /// "@", before the mail goes out: the information popup goes.
    void mailStarting();

protected:
    void onUnload() override;

private:
    void buildControls();
    void setUpKeyboard();
    void connectHandlers();

    // Handlers
    void toTrnsl_Change();
    void toTrnsl_KeyUp(int keyCode);
    void EngWrdList_GotFocus();
    void EngWrdList_Click(int row);
    void EngWrdList_KeyUp(int keyCode);
    void EngWrdList_DblClick();
    void Tools_Click();
    void BrwsLabel_Click();
    void QuestLbl_Click();
    void Sobaka_Click();
    void CancelBtn_Click();
    void takeListItem();
    /// Shows a request's result: the completion list as it says, and the
    /// translation beside this window or none.
    void applyRequest(const TranslateResult& result);

    Translation& translation_;
    bool dictionariesReady_ = true;
    std::function<EnglishRules*()> english_;
    const Bgn& bgn_;
    const FileSystem& fs_;
    Shell& shell_;
};

}  // namespace quill
