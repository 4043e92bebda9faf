#pragma once
// The borderless popup beside a window: a translation (TranslPopup) or the
// information text (InfoPopup).  Two text boxes share one rectangle; a
// caller makes one of them visible with the text.

#include "Controls.h"
#include "Form.h"

namespace quill {

class TranslFrm : public Form {
    Q_OBJECT
public:
    explicit TranslFrm(QWidget* parent = nullptr);

    MultiLineBox* TransTxtScroll;
    QPushButton* CnclBtn;
    MultiLineBox* TransTxtNoScroll;
    Shape* BrdRect;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace quill
