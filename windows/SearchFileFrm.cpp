#include "windows/SearchFileFrm.h"

#include <QShowEvent>

#include "platform/FileSystem.h"
#include "platform/NaturalOrder.h"
#include "platform/Shell.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"
#include "settings/OptionTexts.h"
#include "settings/UserSettings.h"
#include "texts/TextFormat.h"
#include "windows/Look.h"

namespace quill {
namespace {

using namespace look;

}  // namespace

SearchFileFrm::SearchFileFrm(FileSystem& fs, Shell& shell, UserSettings* settings)
    : Form(FormBorder::FixedSingle, 3420, 5850), fs_(fs), shell_(shell), settings_(settings) {
    setObjectName(QStringLiteral("SearchFileFrm"));
    setCaption(QStringLiteral(" Quillmere 4.3"));
    setBackColor(this, kWindowBack);
    const QFont labelFont = designedFont("Verdana", 8, true);
    const QFont buttonFont = designedFont("Verdana", 8, true);

    ChooseDrv = new DriveListBox(fs, this);
    placeTw(ChooseDrv, 120, 360, 3135, 315);
    closeBtn = new QPushButton(QStringLiteral("Отмена"), this);
    placeTw(closeBtn, 165, 5205, 1455, 375);
    closeBtn->setFont(buttonFont);
    flLst = new ListBox(this);
    placeTw(flLst, 120, 3760, 3135, 1035);
    setBackColor(flLst, kEntryBack);
    goBtn = new QPushButton(QStringLiteral("Вперед >"), this);
    placeTw(goBtn, 1800, 5205, 1455, 375);
    goBtn->setFont(buttonFont);
    goBtn->setEnabled(false);
    keepDisabledCaptionLegible(goBtn);
    foldList = new FolderListBox(fs, this);
    placeTw(foldList, 120, 1020, 3135, 2430);
    setBackColor(foldList, kEntryBack);
    FlNam = new TextBox(this);
    placeTw(FlNam, 135, 3780, 3120, 375);
    setBackColor(FlNam, kEntryBack);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    placeTw(OKBtn, 1800, 5205, 1455, 375);
    OKBtn->setFont(buttonFont);
    Label1 = new Label(QStringLiteral("Диск:"), this);
    placeTw(Label1, 120, 120, 3135, 240);
    Label1->setFont(labelFont);
    Line1 = new Shape(this, kRule, 2);
    placeTw(Line1, 0, 5055, 3420, 30);
    flLbl = new Label(QStringLiteral("Файл:"), this);
    placeTw(flLbl, 120, 3520, 3135, 240);
    flLbl->setFont(labelFont);
    fldLbl = new Label(QStringLiteral("Папка:"), this);
    placeTw(fldLbl, 120, 780, 3135, 240);
    fldLbl->setFont(labelFont);
    Shape4 = new Shape(this, kBand, 0, true, kBand);
    placeTw(Shape4, 0, 5085, 3420, 765);

    stackInDesignedOrder({{ChooseDrv, "ChooseDrv"},
                          {closeBtn, "closeBtn"},
                          {flLst, "flLst"},
                          {goBtn, "goBtn"},
                          {foldList, "foldList"},
                          {FlNam, "FlNam"},
                          {OKBtn, "OKBtn"},
                          {Label1, "Label1"},
                          {Line1, "Line1"},
                          {flLbl, "flLbl"},
                          {fldLbl, "fldLbl"},
                          {Shape4, "Shape4"}});
    setCancelButton(closeBtn);
    setDefaultButton(goBtn);  // Enter in the file list starts the analysis
    // The name box and OK lie under the file list and the forward button:
    // until save mode shows them, Tab passes them over.
    FlNam->setFocusPolicy(Qt::NoFocus);
    OKBtn->setFocusPolicy(Qt::NoFocus);
    setTabChain({ChooseDrv, foldList, flLst, FlNam, closeBtn, goBtn, OKBtn});
    describeControls({
        {ChooseDrv, QStringLiteral("Диск"), QStringLiteral("Диск, папки которого показаны ниже")},
        {foldList, QStringLiteral("Папка"), QStringLiteral("Папки диска; Enter или двойной щелчок открывает папку")},
        {flLst, QStringLiteral("Файл"),
         QStringLiteral("Текстовые файлы папки; выберите файл и нажмите «Вперед >» или Enter")},
        {FlNam, QStringLiteral("Имя файла"), QStringLiteral("Имя файла, в который сохраняется частотный словарь")},
        {goBtn, QStringLiteral("Вперед >"), QStringLiteral("Провести частотный анализ выбранного файла")},
        {OKBtn, QStringLiteral("OK"), QStringLiteral("Сохранить частотный словарь в файл с этим именем")},
        {closeBtn, QStringLiteral("Отмена"), QStringLiteral("Вернуться в главное окно (Esc)")},
    });

    // The drive list shows the folder list's drive.
    const bool was = ChooseDrv->blockSignals(true);
    ChooseDrv->setDrive(foldList->path());
    ChooseDrv->blockSignals(was);

    connect(ChooseDrv, &DriveListBox::changed, this, &SearchFileFrm::ChooseDrv_Change);
    connect(foldList, &FolderListBox::changed, this, &SearchFileFrm::fillFlList);
    connect(flLst, &ListBox::listClick, this, &SearchFileFrm::flLst_Click);
    connect(flLst, &ListBox::listDblClick, this, &SearchFileFrm::flLst_DblClick);
    connect(flLst, &ListBox::gotFocus, this, &SearchFileFrm::flLst_GotFocus);
    connect(foldList, &FolderListBox::openFailed, this, &SearchFileFrm::foldList_OpenFailed);
    connect(goBtn, &QPushButton::clicked, this, &SearchFileFrm::goBtn_Click);
    connect(closeBtn, &QPushButton::clicked, this, &SearchFileFrm::closeBtn_Click);
    connect(OKBtn, &QPushButton::clicked, this, &SearchFileFrm::OKBtn_Click);

    fillFlList();
}

void SearchFileFrm::fillFlList() {
    curPath = foldList->path();
    // A refilled list has no selection, so nothing can be analysed until a
    // name is picked again.
    goBtn->setEnabled(false);
    flLst->clear();
    const Result<QStringList> names = fs_.fileNames(curPath);
    if (!names) {
        shell_.messageBox(
            QStringLiteral("Не удалось прочитать содержимое папки «%1».\n%2").arg(curPath, names.message()), QString(),
            MsgIcon::Error);
        return;
    }
    // Open mode lists the names holding ".txt" and, for an analysis, the
    // books, documents, pages and subtitles the readers take; save mode
    // every file but the hidden ones, so a name that is taken is seen
    // before it is typed.
    QStringList shown;
    for (const QString& name : *names) {
        if (saving_ ? !name.startsWith(QLatin1Char('.'))
                    : name.contains(QLatin1String(".txt"), Qt::CaseInsensitive) || (!importing_ && hasBookName(name)))
            shown.append(name);
    }
    sortNaturally(shown);
    for (const QString& name : shown)
        flLst->addItemAt(name);
}

FolderPurpose SearchFileFrm::purpose() const {
    if (importing_)
        return FolderPurpose::KnownList;
    if (saving_)
        return saveWhat_ == SaveWhat::StudyCards ? FolderPurpose::StudyCards : FolderPurpose::FrequencyDictionary;
    return FolderPurpose::Analysis;
}

void SearchFileFrm::openRememberedFolder() {
    if (!settings_)
        return;
    const QString folder = settings_->lastFolder(purpose());
    if (folder.isEmpty() || folder == foldList->path() || !foldList->setPath(folder))
        return;  // a folder that cannot be read now: the chooser stays where it is
    // The drive list shows the folder's drive without moving the folder list.
    const bool was = ChooseDrv->blockSignals(true);
    ChooseDrv->setDrive(foldList->path());
    ChooseDrv->blockSignals(was);
}

void SearchFileFrm::rememberFolder(const QString& folder) {
    // A folder that cannot be remembered (an unwritable data folder) costs
    // the user one more walk to it next time; no message for that.
    if (settings_) {
        [[maybe_unused]] const Outcome remembered = settings_->setLastFolder(purpose(), folder);
    }
}

void SearchFileFrm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!event->spontaneous())
        openRememberedFolder();
    foldList->refresh();
    fillFlList();
}

void SearchFileFrm::ChooseDrv_Change() {
    followDriveChange(*ChooseDrv, *foldList, shell_);
}

void SearchFileFrm::flLst_Click(int row) {
    if (saving_) {
        // A name picked in save mode goes into the name box, as typed.
        FlNam->setTextFromCode(flLst->listText(row));
        return;
    }
    // The forward button is enabled and made the one Enter presses; the
    // focus stays in the list, so the arrow keys still move through it.
    goBtn->setEnabled(true);
}

void SearchFileFrm::flLst_DblClick() {
    // A double click on a name is Enter on it.
    QAbstractButton* target = saving_ ? static_cast<QAbstractButton*>(OKBtn) : goBtn;
    if (target->isEnabled())
        target->click();
}

void SearchFileFrm::flLst_GotFocus() {
    // Tab into the list makes its focused row the picked one, so what the
    // focus frame shows is what Enter or the forward button takes.  In save
    // mode the name box keeps what was typed until a name is picked.
    if (flLst->lastFocusReason() == Qt::MouseFocusReason || flLst->count() == 0)
        return;
    const int row = flLst->currentRow();
    if (row < 0) {
        if (!saving_)
            flLst->setCurrentRow(0);  // raises Click, and so picks the name
        return;
    }
    if (flLst->rowSelected(row))
        return;
    flLst->item(row)->setSelected(true);
    if (!saving_)
        flLst_Click(row);
}

void SearchFileFrm::foldList_OpenFailed(const QString& path, const QString& error) {
    shell_.messageBox(folderRefusedText(path, error), QString(), MsgIcon::Error);
}

void SearchFileFrm::goBtn_Click() {
    const QString fileName = flLst->currentText();
    if (fileName.isEmpty()) {
        goBtn->setEnabled(false);
        shell_.messageBox(QStringLiteral("Выберите файл в списке."), QString(), MsgIcon::Error);
        return;
    }
    hide();
    rememberFolder(curPath);
    if (importing_) {
        QString path = curPath;
        if (!path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('\\');
        emit importWanted(path + fileName);
        return;
    }
    if (!curPath.endsWith(QLatin1Char('\\')))
        curPath += QLatin1Char('\\');
    emit analysisWanted(curPath + fileName);
}

void SearchFileFrm::closeBtn_Click() {
    hide();
    if (importing_ || saving_)
        emit backToListWanted();
    else
        emit backToMainWanted(true);
}

void SearchFileFrm::onUnload() {
    if (importing_ || saving_)
        emit backToListWanted();
    else
        emit backToMainWanted(false);
}

void SearchFileFrm::applyFontSizes(const FontSizes& sizes) {
    setFontSize(foldList, sizes.textBox);
    setFontSize(flLst, sizes.textBox);
    setFontSize(fldLbl, sizes.label);
    setFontSize(flLbl, sizes.label);
    growToFit({foldList, flLst, fldLbl, flLbl});
}

void SearchFileFrm::setUpImportMode() {
    importing_ = true;
    flLst->clear();  // the list of the import's folder comes as it is shown
    flLbl->setText(QStringLiteral("Список известных слов:"));
    goBtn->setText(QStringLiteral("Импорт"));
    showForm();
}

void SearchFileFrm::setUpSaveMode(SaveWhat what) {
    saveWhat_ = what;
    saving_ = true;
    goBtn->hide();
    setDefaultButton(OKBtn);  // Enter in the name box saves
    FlNam->setFocusPolicy(Qt::StrongFocus);
    OKBtn->setFocusPolicy(Qt::StrongFocus);
    flLbl->setText(QStringLiteral("Имя файла:"));
    // The folder's files stay in sight below the name box, so a name that is
    // taken is seen; a click on one takes its name.
    placeTw(flLst, 120, 4215, 3135, 720);
    flLst->setAccessibleDescription(QStringLiteral("Файлы папки; выбранное имя попадает в поле «Имя файла»"));
    flLst->clear();
    setTabChain({ChooseDrv, foldList, FlNam, flLst, closeBtn, OKBtn});
    FlNam->setTextFromCode(what == SaveWhat::StudyCards ? QStringLiteral("Карточки.txt")
                                                        : QStringLiteral("Частотный словарь.txt"));
    showForm();
}

void SearchFileFrm::OKBtn_Click() {
    const QString name = FlNam->text();
    if (name.trimmed().isEmpty()) {
        shell_.messageBox(QStringLiteral("Введите имя файла."), QString(), MsgIcon::Error);
        return;
    }
    const QString path = foldList->path() + QLatin1Char('\\') + name;
    hide();
    rememberFolder(foldList->path());
    emit saveWanted(path, saveWhat_);
}

}  // namespace quill
