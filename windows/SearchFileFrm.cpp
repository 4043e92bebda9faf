#include "SearchFileFrm.h"

#include "Accessibility.h"
#include "FrequencyExport.h"
#include "Look.h"
#include "Program.h"
#include "StartFrm.h"
#include "Twips.h"
#include "WordListFrm.h"

namespace quill {
namespace {

using namespace look;

}  // namespace

SearchFileFrm::SearchFileFrm(Program& program) : Form(FormBorder::FixedSingle, 3420, 5850), program_(program) {
    setObjectName(QStringLiteral("SearchFileFrm"));
    setCaption(QStringLiteral(" Quillmere 4.3"));
    setBackColor(this, kWindowBack);
    const QFont labelFont = designedFont("Verdana", 8, true);
    const QFont buttonFont = designedFont("Verdana", 8, true);

    ChooseDrv = new DriveListBox(program.fs(), this);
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
    foldList = new FolderListBox(program.fs(), this);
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

    stackInDesignedOrder({{ChooseDrv, "ChooseDrv"}, {closeBtn, "closeBtn"}, {flLst, "flLst"},   {goBtn, "goBtn"},
                          {foldList, "foldList"},   {FlNam, "FlNam"},       {OKBtn, "OKBtn"},   {Label1, "Label1"},
                          {Line1, "Line1"},         {flLbl, "flLbl"},       {fldLbl, "fldLbl"}, {Shape4, "Shape4"}});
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
    const Result<QStringList> names = program_.fs().fileNames(curPath);
    if (!names) {
        program_.shell().messageBox(
            QStringLiteral("Не удалось прочитать содержимое папки «%1».\n%2").arg(curPath, names.message()), QString(),
            MsgIcon::Error);
        return;
    }
    for (const QString& name : *names) {
        if (name.contains(QLatin1String(".txt"), Qt::CaseInsensitive))
            flLst->addItemAt(name);
    }
}

void SearchFileFrm::ChooseDrv_Change() {
    followDriveChange(*ChooseDrv, *foldList, program_.shell());
}

void SearchFileFrm::flLst_Click(int) {
    // The forward button is enabled and made the one Enter presses; the
    // focus stays in the list, so the arrow keys still move through it.
    goBtn->setEnabled(true);
}

void SearchFileFrm::foldList_OpenFailed(const QString& path, const QString& error) {
    program_.shell().messageBox(folderRefusedText(path, error), QString(), MsgIcon::Error);
}

void SearchFileFrm::goBtn_Click() {
    const QString fileName = flLst->currentText();
    if (fileName.isEmpty()) {
        goBtn->setEnabled(false);
        program_.shell().messageBox(QStringLiteral("Выберите файл в списке."), QString(), MsgIcon::Error);
        return;
    }
    hide();
    if (importing_) {
        QString path = curPath;
        if (!path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('\\');
        backToList();
        WordListFrm::importKnownList(program_, path + fileName);
        return;
    }
    // One count at a time: the window this one replaces stops its own first.
    if (WordListFrm* previous = program_.wordListFrm.peek())
        previous->stopCount();
    WordListFrm* list = program_.wordListFrm.renew();
    setTwLeft(list, twLeft(this));
    setTwTop(list, twTop(this));
    list->BackBtn->setText(QStringLiteral("Минуточку..."));
    list->showForm();
    if (!curPath.endsWith(QLatin1Char('\\')))
        curPath += QLatin1Char('\\');
    list->wordList->clear();
    list->CountWords(curPath + fileName);
}

void SearchFileFrm::closeBtn_Click() {
    hide();
    if (importing_) {
        backToList();
        return;
    }
    StartFrm* main = program_.startFrm.get();
    main->showForm();
    main->BrwsLabel->setEnabled(true);
}

void SearchFileFrm::onUnload() {
    if (importing_)
        backToList();
    else
        program_.startFrm->showForm();
}

void SearchFileFrm::backToList() {
    if (WordListFrm* list = program_.wordListFrm.peek())
        list->showForm();
    else
        program_.startFrm->showForm();
}

void SearchFileFrm::setUpImportMode() {
    importing_ = true;
    flLbl->setText(QStringLiteral("Список известных слов:"));
    goBtn->setText(QStringLiteral("Импорт"));
    showForm();
}

void SearchFileFrm::setUpSaveMode(SaveWhat what) {
    saveWhat_ = what;
    goBtn->hide();
    setDefaultButton(OKBtn);  // Enter in the name box saves
    FlNam->setFocusPolicy(Qt::StrongFocus);
    OKBtn->setFocusPolicy(Qt::StrongFocus);
    flLbl->setText(QStringLiteral("Имя файла:"));
    flLst->hide();
    FlNam->setTextFromCode(what == SaveWhat::StudyCards ? QStringLiteral("Карточки.txt")
                                                        : QStringLiteral("Частотный словарь.txt"));
    showForm();
}

void SearchFileFrm::OKBtn_Click() {
    const QString name = FlNam->text();
    if (name.trimmed().isEmpty()) {
        program_.shell().messageBox(QStringLiteral("Введите имя файла."), QString(), MsgIcon::Error);
        return;
    }
    const QString path = foldList->path() + QLatin1Char('\\') + name;
    hide();
    // The list of the current analysis; after "<< назад" there is none, and
    // no blank window is made up to be saved.
    WordListFrm* list = program_.wordListFrm.peek();
    if (!list) {
        program_.shell().messageBox(QStringLiteral("Список слов уже закрыт, сохранять нечего.\n"
                                                   "Частотный словарь не сохранён."),
                                    QString(), MsgIcon::Error);
        return;
    }
    list->showForm();
    if (saveWhat_ == SaveWhat::StudyCards) {
        QByteArray cards;
        QString error;
        if (!list->studyCardsContent(&cards, &error)) {
            program_.shell().messageBox(error + QStringLiteral("\nКарточки не сохранены."), QString(), MsgIcon::Error);
            return;
        }
        if (Outcome written = program_.fs().replaceFile(path, cards); !written) {
            error = written.message();
            program_.shell().messageBox(QStringLiteral("Карточки не сохранены.\n%1\n\n"
                                                       "Выберите другую папку или другое имя файла.")
                                            .arg(error),
                                        QString(), MsgIcon::Error);
            showForm();
        }
        return;
    }
    QStringList items;
    for (int i = 0; i < list->wordList->listCount(); ++i)
        items.append(list->wordList->listText(i));
    const QByteArray content = frequencyDictionary(items, program_.translation);
    // An empty result never replaces a file that is there already.
    if (content.isEmpty() && program_.fs().fileExists(path)) {
        program_.shell().messageBox(
            QStringLiteral("%1\nФайл «%2» не заменён.")
                .arg(items.isEmpty() ? QStringLiteral("Список слов пуст, сохранять нечего.")
                                     : QStringLiteral("Ни у одного слова списка нет перевода, сохранять нечего."),
                     path),
            QString(), MsgIcon::Error);
        return;
    }
    if (Outcome written = program_.fs().replaceFile(path, content); !written) {
        program_.shell().messageBox(QStringLiteral("Частотный словарь не сохранён.\n%1\n\n"
                                                   "Выберите другую папку или другое имя файла.")
                                        .arg(written.message()),
                                    QString(), MsgIcon::Error);
        showForm();  // the user can correct the name or the folder
    }
}

}  // namespace quill
