#pragma once
// The options dialog: the three font sizes and the dictionaries to load.  It
// reads and writes Options, LoadMode and the options file itself (the texts
// and their rules are settings/OptionTexts.h); reloading the dictionaries
// and applying the sizes to every window it asks for through its signals.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class QCheckBox;

namespace quill {

class Bgn;
class Shell;
class UserSettings;
struct FontSizes;

class OptFrm : public Form {
    Q_OBJECT
public:
    /// The dialog changes `bgn`'s Options and LoadMode and writes its file;
    /// with `settings` it also offers the English rules switch, kept there.
    OptFrm(Bgn& bgn, Shell& shell, UserSettings* settings = nullptr);

    ComboBox* VocLoadCmb;  // the load mode: "Оба", "Англо-русский", "Русско-английский"
    ComboBox* buttFontSize;    // size of the buttons (the main window's "Обзор...")
    QPushButton* OKBtn;        // "O K"
    QPushButton* CancelBtn;    // "Cancel"
    ComboBox* labelsFontSize;  // size of the labels
    ComboBox* txtBoxFontSize;  // size of the text boxes and lists
    Label* Label2;             // "Грузим словари:", above VocLoadCmb
    Label* Label1;             // "Шрифт:", above the three sizes
    Shape* Shape2;             // the frame around the load-mode group
    Shape* Shape1;             // the frame around the size group
    Shape* Line1;              // the rule above the button band
    Label* buttonsFont;        // "кнопок:", beside buttFontSize
    Label* labelsfont;         // "подписей:", beside labelsFontSize
    Label* txtBoxfont;         // "текстовых полей:", beside txtBoxFontSize
    Shape* Shape4;             // the dark band behind the buttons

    // Below the designed dialog: «Разбор по правилам английского языка»,
    // stored by OK (UserSettings::setEnglishRules), forgotten by Cancel.
    QCheckBox* EnglishChk;

    /// Rebuilds VocLoadCmb from LoadModeCode.
    void FillVocLoadCmb();

    /// Shows the dialog with the options in effect (what an earlier Cancel
    /// left typed is gone) and the keyboard in the first size box; a
    /// dialog already shown is only brought to the front.
    void showStored();

    /// Sets the user's sizes on the three size boxes (the text-box size)
    /// and their three labels.
    void applyFontSizes(const FontSizes& sizes);

signals:
    /// OK changed the load mode: the dictionaries of LoadModeCode are to be
    /// loaded again, now, while the dialog is still shown.
    void reloadWanted();
    /// OK stored the sizes: they are to be applied to every window.
    void fontSizesWanted();

private:
    /// The controls from the options in effect.
    void loadStored();
    void OKBtn_Click();
    void CancelBtn_Click();

    Bgn& bgn_;
    Shell& shell_;
    UserSettings* settings_;
};

}  // namespace quill
