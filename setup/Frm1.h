#pragma once
// The agreement page.

#include "WizardPage.h"

namespace quill {

class Installer;

class Frm1 : public WizardPage {
    Q_OBJECT
public:
    explicit Frm1(Installer& installer);

    MultiLineBox* LicenseTxt;
    QPushButton* CnclBtn;
    QPushButton* FwdBtn;
    Label* Label1;

protected:
    void onUnload() override;

private:
    void CnclBtn_Click();
    void FwdBtn_Click();

    Installer& installer_;
};

}  // namespace quill
