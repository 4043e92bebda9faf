#pragma once
// The agreement page.

#include "setup/WizardPage.h"

namespace quill {

class Frm1 : public WizardPage {
    Q_OBJECT
public:
    explicit Frm1(Shell& shell);

    MultiLineBox* LicenseTxt;
    QPushButton* CnclBtn;  // "Нет уж!": asks whether to end the installer
    QPushButton* FwdBtn;   // "Лады >": on to the folder page
    Label* Label1;         // "Лицензионное соглашение:"

private:
    void CnclBtn_Click();
};

}  // namespace quill
