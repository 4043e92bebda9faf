#pragma once
// The welcome page.

#include "setup/WizardPage.h"

namespace quill {

class MainFrm : public WizardPage {
    Q_OBJECT
public:
    explicit MainFrm(Shell& shell);

    QPushButton* CnclBtn;  // "Отмена": ends the installer
    QPushButton* FwdBtn;   // "Далее >": on to the agreement page
    Label* Label3;         // "Нажмите "Далее", чтобы продолжить установку."
    Label* Label2;         // "Можете не закрывать другие программы."
    Label* Label1;         // "Эта программа установит  Quillmere 4.3 на вашу ЭВМ."
};

}  // namespace quill
