#pragma once
// The welcome page.

#include "platform/Shell.h"
#include "setup/WizardPage.h"

namespace quill {

class MainFrm : public WizardPage {
    Q_OBJECT
public:
    explicit MainFrm(Shell& shell);

    QPushButton* CnclBtn;
    QPushButton* FwdBtn;
    Label* Label3;  // "Нажмите "Далее", чтобы продолжить установку."
    Label* Label2;  // "Можете не закрывать другие программы."
    Label* Label1;  // "Эта программа установит  Quillmere 4.3 на вашу ЭВМ."

signals:
    /// "Далее >": the page has hidden itself; the agreement page comes next,
    /// where this one stood.
    void forwardRequested();

protected:
    /// The close box: no other window is loaded yet, so the installer ends.
    void onUnload() override;

private:
    void CnclBtn_Click();
    void FwdBtn_Click();

    Shell& shell_;
};

}  // namespace quill
