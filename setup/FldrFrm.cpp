#include "FldrFrm.h"

#include "DriveFolderLists.h"
#include "Frm2.h"
#include "Installer.h"
#include "Accessibility.h"
#include "Twips.h"
#include "WizardPage.h"

namespace quill {

FldrFrm::FldrFrm(Installer& installer) : Form(FormBorder::FixedSingle, 2685, 3690), installer_(installer) {
    setObjectName(QStringLiteral("FldrFrm"));
    setCaption(QStringLiteral("Выбери папку"));
    setBackColor(this, setuplook::kPageBack);

    fldLbl = setuplook::makeLabel(this, QStringLiteral("fldLbl"), QStringLiteral("Папка:"), 120, 120, 2445, 255);
    foldList = new FolderListBox(installer.fs(), this);
    foldList->setObjectName(QStringLiteral("foldList"));
    placeTw(foldList, 120, 375, 2445, 2025);
    Label1 = setuplook::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Диск:"), 120, 2490, 2445, 255);
    ChooseDrv = new DriveListBox(installer.fs(), this);
    ChooseDrv->setObjectName(QStringLiteral("ChooseDrv"));
    placeTw(ChooseDrv, 120, 2745, 2445, 315);
    OKBtn = setuplook::makeButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), 120, 3195, 1155, 375);
    CnclBtn = setuplook::makeButton(this, QStringLiteral("CnclBtn"), QStringLiteral("Отмена"), 1410, 3195, 1155, 375);
    setTabChain({foldList, ChooseDrv, OKBtn, CnclBtn});
    describeControls({
        {foldList, QStringLiteral("Папка"), QStringLiteral("Папки диска; Enter или двойной щелчок открывает папку")},
        {ChooseDrv, QStringLiteral("Диск"), QStringLiteral("Диск, папки которого показаны выше")},
        {OKBtn, QStringLiteral("OK"), QStringLiteral("Установить в выбранную папку (Enter или Esc)")},
        {CnclBtn, QStringLiteral("Отмена"), QStringLiteral("Вернуться без выбора папки")},
    });
    // Esc accepts the folder, as designed.
    setCancelButton(OKBtn);
    setDefaultButton(OKBtn);  // Enter accepts the folder, as Esc does
    connect(ChooseDrv, &DriveListBox::changed, this, &FldrFrm::ChooseDrv_Change);
    connect(foldList, &FolderListBox::openFailed, this, [this](const QString& path, const QString& error) {
        installer_.shell().messageBox(folderRefusedText(path, error), QString(), MsgIcon::Error);
    });
    connect(OKBtn, &QPushButton::clicked, this, &FldrFrm::OKBtn_Click);
    connect(CnclBtn, &QPushButton::clicked, this, &FldrFrm::CnclBtn_Click);
}

void FldrFrm::ChooseDrv_Change() {
    if (foldList->setPath(ChooseDrv->drive()))
        return;
    const QString text = ChooseDrv->drive() == QLatin1String("a:") ? QStringLiteral("Воткни дискету!")
                                                                   : QStringLiteral("Диск не читается");
    installer_.shell().messageBox(text, QStringLiteral("OOPS!"), MsgIcon::Error);
    // Back to drive C; this raises the change again.
    ChooseDrv->setDrive(QStringLiteral("C:\\"));
}

void FldrFrm::OKBtn_Click() {
    const QString p = foldList->path();
    QString target;
    if (p.size() == 3)
        target = p + QStringLiteral("Quillmere\\");
    else if (p.contains(QLatin1String("Quillmere"), Qt::CaseSensitive))
        target = p;
    else
        target = p + QStringLiteral("\\Quillmere\\");
    Frm2* page = installer_.frm2.get();
    page->FldTxt->setTextFromCode(target);
    hide();
    page->showForm();
}

void FldrFrm::CnclBtn_Click() {
    hide();
    installer_.frm2->showForm();
}

void FldrFrm::onUnload() {
    installer_.frm2->showForm();
}

}  // namespace quill
