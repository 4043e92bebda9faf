#include "Frm2.h"

#include "DriveFolderLists.h"
#include "FldrFrm.h"
#include "Frm1.h"
#include "Installer.h"
#include "Accessibility.h"
#include "Twips.h"

namespace quill {

Frm2::Frm2(Installer& installer) : WizardPage(QStringLiteral("Frm2")), installer_(installer) {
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
    setCancelButton(BrwsBtn);
    setTabChain({FldTxt, BrwsBtn, CnclBtn, BackBtn, FwdBtn});
    describeControls({
        {FldTxt, QStringLiteral("Папка для установки"), QStringLiteral("Папка, в которую будет установлена программа")},
        {BrwsBtn, QStringLiteral("Обзор..."), QStringLiteral("Выбрать другую папку для установки (Esc)")},
        {CnclBtn, QStringLiteral("Отмена"), QStringLiteral("Отказаться от установки")},
        {BackBtn, QStringLiteral("Назад"), QStringLiteral("Вернуться к лицензионному соглашению")},
        {FwdBtn, QStringLiteral("Готово"), QStringLiteral("Установить программу (Enter)")},
    });
    FwdBtn->setFocus();
    setDefaultButton(FwdBtn);  // Enter goes forward
    connect(BrwsBtn, &QPushButton::clicked, this, &Frm2::BrwsBtn_Click);
    connect(BackBtn, &QPushButton::clicked, this, &Frm2::BackBtn_Click);
    connect(CnclBtn, &QPushButton::clicked, this, &Frm2::CnclBtn_Click);
    connect(FwdBtn, &QPushButton::clicked, this, &Frm2::FwdBtn_Click);
}

void Frm2::BrwsBtn_Click() {
    hide();
    const QString s = FldTxt->text();
    FldrFrm* chooser = installer_.fldrFrm.get();
    // A folder that cannot be listed leaves the folder list where it was.
    if (installer_.fs().folderExists(s))
        chooser->foldList->setPath(s);
    // Another drive raises the drive list's change, which moves the folder
    // list to that drive's current folder; an unknown drive changes nothing.
    if (!DriveTable::driveLetterOf(s).isNull())
        chooser->ChooseDrv->setDrive(s.left(2));
    setTwLeft(chooser, twLeft(this));
    setTwTop(chooser, twTop(this));
    chooser->showForm();
}

void Frm2::BackBtn_Click() {
    hide();
    installer_.frm1->showForm();
}

void Frm2::CnclBtn_Click() {
    installer_.shell().endProgram();
}

void Frm2::FwdBtn_Click() {
    installer_.RunInstallation();
}

void Frm2::onUnload() {
    installer_.shell().endProgram();
}

}  // namespace quill
