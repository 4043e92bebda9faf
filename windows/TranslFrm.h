#pragma once
// The borderless popup beside a window: a translation (TranslPopup) or the
// information text (InfoPopup).  Two text boxes share one rectangle; a
// caller makes one of them visible with the text.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "windows/PopupRule.h"

namespace quill {

class TranslFrm : public Form {
    Q_OBJECT
public:
    explicit TranslFrm(QWidget* parent = nullptr);

    MultiLineBox* TransTxtScroll;
    QPushButton* CnclBtn;  // "закрыть", beyond the right edge: only Esc presses it
    MultiLineBox* TransTxtNoScroll;
    Shape* BrdRect;  // the outline around the whole window

    /// Shows a translation beside `caller`, placed and sized by the popup
    /// rule of `variant` (PopupRule.h).
    void showTranslation(const QWidget* caller, const QString& text, PopupVariant variant);

    /// Shows the information text beside `caller`: 5775 wide with the
    /// tooltip background, the plain box 5500 x 3200, the window 3400 high.
    void showInformation(const QWidget* caller, const QString& text);

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace quill
