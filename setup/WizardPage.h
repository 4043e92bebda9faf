#pragma once
// The look the three wizard pages share: caption, background, tool-window
// border, the rule and the dark band that hold the buttons, and the fonts.
// The folder chooser takes the same fonts and background.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Palette.h"

namespace quill {

/// Designed fonts and controls of the installer's windows (colours: Palette.h).
namespace setuplook {
/// Verdana 8.25 (the system's font stands in where it is missing).
QFont verdana(bool bold);
/// A button: Verdana 8.25 bold on the button colour, placed in twips.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                        int height);
/// A label: Verdana 8.25, placed in twips.
Label* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height);
}  // namespace setuplook

/// Places `window` where `previous` stands and shows it: each step forward,
/// and the folder chooser, open where the page before them stood.
void showInPlaceOf(Form* window, const QWidget* previous);

class WizardPage : public Form {
    Q_OBJECT
public:
    explicit WizardPage(const QString& objectName);

    Shape* Line1;   // the rule above the band
    Shape* Shape4;  // the dark band that holds the buttons

protected:
    QPushButton* makeButton(const QString& name, const QString& caption, int left, int top, int width, int height) {
        return setuplook::makeButton(this, name, caption, left, top, width, height);
    }
    Label* makeLabel(const QString& name, const QString& caption, int left, int top, int width, int height) {
        return setuplook::makeLabel(this, name, caption, left, top, width, height);
    }
};

}  // namespace quill
