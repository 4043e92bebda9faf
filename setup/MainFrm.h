#pragma once
// The welcome page.

#include "WizardPage.h"

namespace quill {

class Installer;

class MainFrm : public WizardPage {
    Q_OBJECT
public:
    explicit MainFrm(Installer& installer);

    QPushButton* CnclBtn;
    QPushButton* FwdBtn;
    Label* Label3;
    Label* Label2;
    Label* Label1;

protected:
    /// The close box: no other window is loaded yet, so the installer ends.
    void onUnload() override;

private:
    void CnclBtn_Click();
    void FwdBtn_Click();

    Installer& installer_;
};

}  // namespace quill
