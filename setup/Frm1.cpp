#include "Frm1.h"

#include "Frm2.h"
#include "Installer.h"
#include "Accessibility.h"
#include "Twips.h"

namespace quill {

Frm1::Frm1(Installer& installer) : WizardPage(QStringLiteral("Frm1")), installer_(installer) {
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
    connect(FwdBtn, &QPushButton::clicked, this, &Frm1::FwdBtn_Click);

    // Load.
    LicenseTxt->setPlainText(QString());
}

void Frm1::CnclBtn_Click() {
    const MsgAnswer a = installer_.shell().messageBox(
        QStringLiteral("Да ладно вам! никакого ущерба не может быть в принципе. Это я так, для порядка написал. "
                       "Может все таки поставим?"),
        QString(), MsgIcon::None, MsgButtons::OkCancel);
    if (a == MsgAnswer::Cancel)
        installer_.shell().endProgram();
}

void Frm1::FwdBtn_Click() {
    hide();
    Frm2* next = installer_.frm2.get();
    setTwLeft(next, twLeft(this));
    setTwTop(next, twTop(this));
    next->showForm();
}

void Frm1::onUnload() {
    installer_.shell().endProgram();
}

}  // namespace quill
