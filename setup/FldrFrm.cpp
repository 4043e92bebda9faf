#include "setup/FldrFrm.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/DriveFolderLists.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Twips.h"
#include "setup/WizardPage.h"

namespace quill {

FldrFrm::FldrFrm(FileSystem& fs, Shell& shell) : Form(FormBorder::FixedSingle, 2685, 3690), fs_(fs), shell_(shell) {
    setObjectName(QStringLiteral("FldrFrm"));
    setCaption(QStringLiteral("Выбери папку"));
    setBackColor(this, palette::kPageBack);

    fldLbl = setuplook::makeLabel(this, QStringLiteral("fldLbl"), QStringLiteral("Папка:"), 120, 120, 2445, 255);
    foldList = new FolderListBox(fs, this);
    foldList->setObjectName(QStringLiteral("foldList"));
    placeTw(foldList, 120, 375, 2445, 2025);
    Label1 = setuplook::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Диск:"), 120, 2490, 2445, 255);
    ChooseDrv = new DriveListBox(fs, this);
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
        shell_.messageBox(folderRefusedText(path, error), QString(), MsgIcon::Error);
    });
    connect(OKBtn, &QPushButton::clicked, this, &FldrFrm::OKBtn_Click);
    connect(CnclBtn, &QPushButton::clicked, this, &FldrFrm::CnclBtn_Click);
}

void FldrFrm::startAt(const QString& s) {
    // A folder that cannot be listed leaves the folder list where it was.
    if (fs_.folderExists(s))
        static_cast<void>(foldList->setPath(s));
    // Another drive raises the drive list's change, which moves the folder
    // list to that drive's current folder; an unknown drive changes nothing.
    if (!DriveTable::driveLetterOf(s).isNull())
        ChooseDrv->setDrive(s.left(2));
}

void FldrFrm::ChooseDrv_Change() {
    followDriveChange(*ChooseDrv, *foldList, shell_);
}

QString FldrFrm::chosenFolder() const {
    // The highlighted row is the folder the user points at, whether or not
    // it was opened; without one, the folder the list shows.
    const QList<QListWidgetItem*> selected = foldList->selectedItems();
    if (!selected.isEmpty()) {
        const QString highlighted = selected.front()->data(Qt::UserRole).toString();
        if (!highlighted.isEmpty())
            return highlighted;
    }
    return foldList->path();
}

void FldrFrm::OKBtn_Click() {
    hide();
    emit folderChosen(chosenFolder());
}

void FldrFrm::CnclBtn_Click() {
    hide();
    emit dismissed();
}

void FldrFrm::onUnload() {
    emit dismissed();
}

}  // namespace quill
