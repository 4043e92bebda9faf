#include "setup/Frm1.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"

namespace quill {

Frm1::Frm1(Shell& shell) : WizardPage(QStringLiteral("Frm1"), shell) {
    LicenseTxt = new MultiLineBox(this, true);
    LicenseTxt->setObjectName(QStringLiteral("LicenseTxt"));
    placeTw(LicenseTxt, 240, 480, 4815, 1455);
    LicenseTxt->setFont(setuplook::verdana(false));
    LicenseTxt->setReadOnly(true);
    LicenseTxt->setEnabled(false);
    CnclBtn = makeButton(QStringLiteral("CnclBtn"), QStringLiteral("Нет уж!"), 240, 2265, 1455, 375);
    FwdBtn = makeButton(QStringLiteral("FwdBtn"), QStringLiteral("Лады >"), 3600, 2265, 1455, 375);
    Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("Лицензионное соглашение:"), 240, 120, 4815, 315);
    FwdBtn->setFocus();
    describeControls({
        {LicenseTxt, QStringLiteral("Лицензионное соглашение"), QStringLiteral("Текст лицензионного соглашения")},
        {CnclBtn, QStringLiteral("Нет уж!"), QStringLiteral("Не принимать соглашение")},
        {FwdBtn, QStringLiteral("Лады"), QStringLiteral("Принять соглашение и перейти к выбору папки (Enter)")},
    });
    setDefaultButton(FwdBtn);  // Enter goes forward
    connect(CnclBtn, &QPushButton::clicked, this, &Frm1::CnclBtn_Click);
    connect(FwdBtn, &QPushButton::clicked, this, &Frm1::goForward);

    // Load.
    LicenseTxt->setPlainText(QString());
}

void Frm1::CnclBtn_Click() {
    const MsgAnswer a = shell().messageBox(
        QStringLiteral("Да ладно вам! никакого ущерба не может быть в принципе. Это я так, для порядка написал. "
                       "Может все таки поставим?"),
        QString(), MsgIcon::None, MsgButtons::OkCancel);
    if (a == MsgAnswer::Cancel)
        endInstaller();
}

}  // namespace quill
