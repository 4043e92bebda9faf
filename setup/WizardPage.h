#pragma once
// The look the three wizard pages share: caption, background, tool-window
// border, the rule and the dark band that hold the buttons, and the fonts.
// The folder chooser takes the same fonts and background.

#include "Controls.h"
#include "Form.h"

namespace quill {

/// Designed colours and fonts of the installer's windows.
namespace setuplook {
constexpr quint32 kPageBack = 0x00D1D8D6u;
constexpr quint32 kBand = 0x004F5B56u;
constexpr quint32 kButtonBack = 0x009CABA5u;
constexpr quint32 kLine = 0x00404040u;

/// Verdana 8.25 (the system's font stands in where it is missing).
QFont verdana(bool bold);
/// A button: Verdana 8.25 bold on the button colour, placed in twips.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                        int height);
/// A label: Verdana 8.25, placed in twips.
Label* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height);
}  // namespace setuplook

class WizardPage : public Form {
    Q_OBJECT
public:
    explicit WizardPage(const QString& objectName);

    Shape* Line1;
    Shape* Shape4;

protected:
    QPushButton* makeButton(const QString& name, const QString& caption, int left, int top, int width, int height) {
        return setuplook::makeButton(this, name, caption, left, top, width, height);
    }
    Label* makeLabel(const QString& name, const QString& caption, int left, int top, int width, int height) {
        return setuplook::makeLabel(this, name, caption, left, top, width, height);
    }
};

}  // namespace quill
