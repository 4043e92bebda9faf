#pragma once
// The look the three wizard pages share: caption, background, tool-window
// border, the rule and the dark band that hold the buttons, and the fonts.

#include "Controls.h"
#include "Form.h"

namespace quill {

class WizardPage : public Form {
    Q_OBJECT
public:
    explicit WizardPage(const QString& objectName);

    Shape* Line1;
    Shape* Shape4;

protected:
    /// A button in the band: Verdana 8.25 bold on the band's button colour.
    QPushButton* makeButton(const QString& name, const QString& caption, int left, int top, int width, int height);
    /// A label: Verdana 8.25.
    Label* makeLabel(const QString& name, const QString& caption, int left, int top, int width, int height);
};

}  // namespace quill
