#pragma once
// The folder page: the target folder, the folder chooser behind "Обзор..."
// and the installation behind "Готово".

#include <QGroupBox>

#include "WizardPage.h"

namespace quill {

class Installer;

class Frm2 : public WizardPage {
    Q_OBJECT
public:
    explicit Frm2(Installer& installer);

    QGroupBox* Frame1;
    QPushButton* BrwsBtn;
    TextBox* FldTxt;  // the target folder, read by the installation step
    QPushButton* BackBtn;
    QPushButton* CnclBtn;
    QPushButton* FwdBtn;
    Label* Label3;
    Label* Label1;

protected:
    void onUnload() override;

private:
    void BrwsBtn_Click();
    void BackBtn_Click();
    void CnclBtn_Click();
    void FwdBtn_Click();

    Installer& installer_;
};

}  // namespace quill
