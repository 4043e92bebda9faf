#pragma once
// The look the three wizard pages share: caption, background, tool-window
// border, the rule and the dark band that hold the buttons, and the fonts.
// The folder chooser takes the same fonts and background.

#include "platform/Shell.h"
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

/// A page of the wizard.  Every page offers a way to give up: its close box
/// ends the installer (on the welcome page no other window is loaded yet).
class WizardPage : public Form {
    Q_OBJECT
public:
    WizardPage(const QString& objectName, Shell& shell);

    Shape* Line1;   // the rule above the band
    Shape* Shape4;  // the dark band that holds the buttons

signals:
    /// The forward button of the welcome and the agreement page: the page
    /// has hidden itself; the next page opens where it stood.
    void forwardRequested();

protected:
    /// Hides the page and asks for the next one.
    void goForward();
    /// Ends the installer at once (giving up, or after the installation).
    void endInstaller() { shell_.endProgram(); }
    void onUnload() override { endInstaller(); }

    QPushButton* makeButton(const QString& name, const QString& caption, int left, int top, int width, int height) {
        return setuplook::makeButton(this, name, caption, left, top, width, height);
    }
    Label* makeLabel(const QString& name, const QString& caption, int left, int top, int width, int height) {
        return setuplook::makeLabel(this, name, caption, left, top, width, height);
    }

    /// Message boxes and the end of the installer.
    Shell& shell() const { return shell_; }

private:
    Shell& shell_;
};

}  // namespace quill
