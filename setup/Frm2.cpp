#include "setup/Frm2.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"

namespace quill {

Frm2::Frm2(Shell& shell) : WizardPage(QStringLiteral("Frm2"), shell) {
    Label1 = makeLabel(QStringLiteral("Label1"),
                       QStringLiteral("Будем ставить в указанную ниже папку. Если хотите выбрать другую, нажимайте на "
                                      "кнопку \"Обзор...\"."),
                       240, 120, 4815, 615);
    Frame1 = new QGroupBox(QStringLiteral("Папка для установки"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTw(Frame1, 240, 720, 4815, 780);
    Frame1->setFont(setuplook::verdana(false));
    FldTxt = new TextBox(Frame1);
    FldTxt->setObjectName(QStringLiteral("FldTxt"));
    placeTw(FldTxt, 120, 300, 3255, 315);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    FldTxt->setFont(tahoma);
    FldTxt->setTextFromCode(QStringLiteral("C:\\Program Files\\Quillmere\\"));
    BrwsBtn =
        setuplook::makeButton(Frame1, QStringLiteral("BrwsBtn"), QStringLiteral("Обзор..."), 3480, 270, 1215, 375);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("Нажмите «Готово», чтобы установить программу."), 240,
                       1620, 4815, 375);
    CnclBtn = makeButton(QStringLiteral("CnclBtn"), QStringLiteral("Отмена"), 240, 2265, 1215, 375);
    BackBtn = makeButton(QStringLiteral("BackBtn"), QStringLiteral("< Назад"), 2280, 2265, 1335, 375);
    FwdBtn = makeButton(QStringLiteral("FwdBtn"), QStringLiteral("Готово"), 3720, 2265, 1335, 375);
    // No cancel button: Esc here opened the folder chooser, whose Esc
    // accepts and comes back, so Esc went back and forth between the two.
    setTabChain({FldTxt, BrwsBtn, CnclBtn, BackBtn, FwdBtn});
    describeControls({
        {FldTxt, QStringLiteral("Папка для установки"), QStringLiteral("Папка, в которую будет установлена программа")},
        {BrwsBtn, QStringLiteral("Обзор..."), QStringLiteral("Выбрать другую папку для установки")},
        {CnclBtn, QStringLiteral("Отмена"), QStringLiteral("Отказаться от установки")},
        {BackBtn, QStringLiteral("Назад"), QStringLiteral("Вернуться к лицензионному соглашению")},
        {FwdBtn, QStringLiteral("Готово"), QStringLiteral("Установить программу (Enter)")},
    });
    FwdBtn->setFocus();
    setDefaultButton(FwdBtn);  // Enter goes forward
    connect(BrwsBtn, &QPushButton::clicked, this, &Frm2::BrwsBtn_Click);
    connect(BackBtn, &QPushButton::clicked, this, &Frm2::BackBtn_Click);
    connect(CnclBtn, &QPushButton::clicked, this, &Frm2::endInstaller);
    connect(FwdBtn, &QPushButton::clicked, this, &Frm2::FwdBtn_Click);
}

void Frm2::setTarget(const QString& target) {
    FldTxt->setTextFromCode(target);
}

void Frm2::BrwsBtn_Click() {
    hide();
    emit browseRequested(FldTxt->text());
}

void Frm2::BackBtn_Click() {
    hide();
    emit backRequested();
}

void Frm2::FwdBtn_Click() {
    // From here on no installer window is visible until the outcome is known.
    hide();
    emit installRequested(FldTxt->text());
}

void Frm2::finishInstallation(const InstallResult& result) {
    const bool installed = result.outcome == InstallOutcome::Installed;
    shell().messageBox(result.message, QString(), installed ? MsgIcon::None : MsgIcon::Error);
    if (installed || result.outcome == InstallOutcome::NoLibrary) {
        endInstaller();
        return;
    }
    // Nothing registered: the user may retry, pick another folder or give up.
    showForm();
}

}  // namespace quill
