#pragma once
// The agreement page.

#include "platform/Shell.h"
#include "setup/WizardPage.h"

namespace quill {

class Frm1 : public WizardPage {
    Q_OBJECT
public:
    explicit Frm1(Shell& shell);

    MultiLineBox* LicenseTxt;
    QPushButton* CnclBtn;
    QPushButton* FwdBtn;
    Label* Label1;  // "Лицензионное соглашение:"

signals:
    /// "Лады >": the page has hidden itself; the folder page comes next,
    /// where this one stood.
    void forwardRequested();

protected:
    void onUnload() override;

private:
    void CnclBtn_Click();
    void FwdBtn_Click();

    Shell& shell_;
};

}  // namespace quill
