/*
 * Builds the welcome page on the WizardPage frame: a cancel button, a forward button and three
 * labels. The forward button takes the focus and Enter, and the Cancel button is set as the page's
 * cancel button. Cancel calls endInstaller, and forward calls goForward.
 */
#include "setup/MainFrm.h"

#include "platform/ui/Accessibility.h"

namespace quill {

MainFrm::MainFrm(Shell& shell) : WizardPage(QStringLiteral("MainFrm"), shell) {
    // Positions and sizes are in twips, given as left, top, width, height. At top 2265 and height
    // 375, the buttons sit inside the band that WizardPage draws from 2130 down to the page's
    // height of 2790.
    CnclBtn = makeButton(QStringLiteral("CnclBtn"), QStringLiteral("Отмена"), 240, 2265, 1455, 375);
    FwdBtn = makeButton(QStringLiteral("FwdBtn"), QStringLiteral("Далее >"), 3600, 2265, 1455, 375);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("Нажмите \"Далее\", чтобы продолжить установку."), 240,
                       1440, 4815, 375);
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Можете не закрывать другие программы."), 240, 960,
                       4815, 375);
    Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("Эта программа установит  Quillmere 4.3 на вашу ЭВМ."),
                       240, 360, 4815, 495);
    setCancelButton(CnclBtn);
    describeControls({
        {CnclBtn, QStringLiteral("Отмена"), QStringLiteral("Отказаться от установки (Esc)")},
        {FwdBtn, QStringLiteral("Далее"), QStringLiteral("Перейти к лицензионному соглашению (Enter)")},
    });
    FwdBtn->setFocus();        // the way forward has the focus, as in every wizard
    setDefaultButton(FwdBtn);  // Enter goes forward
    connect(CnclBtn, &QPushButton::clicked, this, &MainFrm::endInstaller);
    connect(FwdBtn, &QPushButton::clicked, this, &MainFrm::goForward);
}

}  // namespace quill
