#pragma once
// The options dialog: the three font sizes and the dictionaries to load.

#include "Controls.h"
#include "Form.h"

#include <optional>

namespace quill {

class Program;

/// The load mode texts by index; index 3 has no code of its own.
QString loadModeListText(int index);

/// The combo box's text and list for a load mode code: the current mode as
/// the text, the two others in rotation order as the list.
struct LoadModeChoice {
    QString text;
    QStringList items;
};
LoadModeChoice loadModeChoice(int code);

/// The code and LoadMode text of a mode text typed or picked in the box
/// (letter case significant); code 0 and an empty text when none matches.
struct LoadModeMapping {
    int code = 0;
    QString loadMode;
};
LoadModeMapping mapLoadModeText(const QString& text);

/// A font size text: a whole number from 1 to 255, or nothing.
std::optional<quint8> parseFontSize(const QString& text);

class OptFrm : public Form {
    Q_OBJECT
public:
    explicit OptFrm(Program& program);

    ComboBox* VocLoadCmb;
    ComboBox* buttFontSize;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    ComboBox* labelsFontSize;
    ComboBox* txtBoxFontSize;
    Label* Label2;
    Label* Label1;
    Shape* Shape2;
    Shape* Shape1;
    Shape* Line1;
    Label* buttonsFont;
    Label* labelsfont;
    Label* txtBoxfont;
    Shape* Shape4;

    /// Rebuilds VocLoadCmb from LoadModeCode.
    void FillVocLoadCmb();

private:
    void OKBtn_Click();
    void CancelBtn_Click();

    Program& program_;
};

}  // namespace quill
