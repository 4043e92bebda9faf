#include "WordListFrm.h"

#include "Accessibility.h"
#include "Look.h"
#include "PopupRule.h"
#include "Program.h"
#include "SearchFileFrm.h"
#include "StartFrm.h"
#include "TranslFrm.h"
#include "Twips.h"
#include "Coverage.h"
#include "KnownImport.h"
#include "PlainText.h"
#include "StudyCards.h"
#include "WordCount.h"
#include "WordForms.h"

#include <QApplication>
#include <QCheckBox>
#include <cmath>

namespace quill {
namespace {

using namespace look;

// The window's designed height and the strip added below it.
constexpr int kDesignedHeight = 5850;
constexpr int kStripHeight = 1350;

// Where a row keeps the forms it stands for in the forms-together view.
constexpr int kFormsRole = Qt::UserRole + 1;

// A number with its thousands apart: "1 200" (a space that never breaks).
QString grouped(qint64 n) {
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}

// "слово", "слова" or "слов" as Russian counts them.
QString wordsAfter(qint64 n) {
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QStringLiteral("слов");
    if (last == 1)
        return QStringLiteral("слово");
    if (last >= 2 && last <= 4)
        return QStringLiteral("слова");
    return QStringLiteral("слов");
}

}  // namespace

QString WordListFrm::coverageText(const Coverage& c) {
    const QString dash = QStringLiteral("—");
    // The whole percent not above the share, so 94.6% never reads as 95%.
    const QString share =
        c.share ? QString::number(qint64(std::floor(*c.share * 100.0 + 1e-9))) + QLatin1Char('%') : dash;
    const QString to95 = c.to95 ? grouped(*c.to95) + QLatin1Char(' ') + wordsAfter(*c.to95) : dash;
    const QString to98 = c.to98 ? grouped(*c.to98) : dash;
    return QStringLiteral("Знакомо %1 слов текста; до 95%: %2, до 98%: %3").arg(share, to95, to98);
}

WordListFrm::WordListFrm(Program& program) : Form(FormBorder::FixedSingle, 3420, 5850), program_(program) {
    setObjectName(QStringLiteral("WordListFrm"));
    setCaption(QStringLiteral(" Quillmere 4.3"));
    setBackColor(this, kWindowBack);
    const QFont labelFont = designedFont("Verdana", 8, true);
    const QFont smallButton = designedFont("Verdana", 7, false);
    auto label = [&](const QString& caption, int l, int t, int w, int h, bool centred = false) {
        auto* lb = new Label(caption, this);
        placeTw(lb, l, t, w, h);
        lb->setFont(labelFont);
        if (centred)
            lb->setAlignment(Qt::AlignCenter);
        return lb;
    };
    auto button = [&](const QString& caption, int l, int t, int w, int h, const QFont& font) {
        auto* b = new QPushButton(caption, this);
        placeTw(b, l, t, w, h);
        b->setFont(font);
        return b;
    };

    Label1 = label(QStringLiteral("Список слов:"), 120, 60, 3135, 240);
    wordList = new ListBox(this, true);
    placeTw(wordList, 120, 300, 3180, 2610);
    wordList->setFont(designedFont("Tahoma", 8.25, false));
    setBackColor(wordList, kEntryBack);
    wordList->setCountColumn(true);  // every digit of a count shows

    totalLabel = label(QStringLiteral("Всего:"), 120, 2970, 765, 240);
    Label2 = label(QStringLiteral("Разных:"), 915, 2970, 765, 240);
    Label4 = label(QStringLiteral("Неизв.:"), 1710, 2970, 765, 240);
    prcLbl = label(QStringLiteral("%"), 2505, 2970, 765, 240);
    LblTotal = label(QString(), 135, 3225, 735, 285, true);
    LblDiffWrds = label(QString(), 930, 3225, 735, 285, true);
    LblUnknown = label(QString(), 1725, 3225, 735, 285, true);
    LblPercent = label(QString(), 2520, 3225, 765, 285, true);
    for (Label* number : {LblTotal, LblDiffWrds, LblUnknown, LblPercent})
        number->setShrinkToFit(true);  // a long number shows whole, smaller
    QuestArea = new Shape(this, kRule, 1, true, kEntryBack);
    placeTw(QuestArea, 120, 3210, 765, 315);
    Shape1 = new Shape(this, kRule, 1, true, kEntryBack);
    placeTw(Shape1, 915, 3210, 765, 315);
    Shape2 = new Shape(this, kRule, 1, true, kEntryBack);
    placeTw(Shape2, 1710, 3210, 765, 315);
    Shape3 = new Shape(this, kRule, 1, true, kEntryBack);
    placeTw(Shape3, 2505, 3210, 795, 315);

    MarkBtn = button(QStringLiteral("Пометить как известные"), 120, 3630, 2250, 420, smallButton);
    MarkBtn->setToolTip(
        QStringLiteral("Пометить как известные, чтобы они больше не встречались в частотном словаре"));
    MarkBtn->setEnabled(false);
    ResetBtn = button(QStringLiteral("Сброс"), 2430, 3630, 870, 420, smallButton);
    ResetBtn->setToolTip(QStringLiteral("Убрать пометки"));
    DelBtn = button(QStringLiteral("Удалить из списка"), 120, 4110, 1575, 420, smallButton);
    DelBtn->setToolTip(QStringLiteral("Удалить выделенные слова из списка"));
    DelBtn->setEnabled(false);
    keepDisabledCaptionLegible(MarkBtn);
    keepDisabledCaptionLegible(DelBtn);
    ChkBtn = button(QStringLiteral("Снять выделение"), 1755, 4110, 1545, 420, smallButton);
    SavTxtBt = button(QStringLiteral("Сохранить в виде текстового файла"), 120, 4590, 3180, 420, smallButton);
    SavTxtBt->setToolTip(QStringLiteral("Сохранить список в виде текстового файла, чтобы им можно было "
                                        "пользоваться как частотным словарем"));

    Line1 = new Shape(this, kRule, 2);
    placeTw(Line1, 0, 5085, 3420, 30);
    Shape4 = new Shape(this, kBand, 0, true, kBand);
    placeTw(Shape4, 0, 5115, 3420, 735);
    BackBtn = button(QStringLiteral("<  Назад   "), 165, 5280, 1455, 375, labelFont);
    CnclBtn = button(QStringLiteral("Выход"), 1800, 5280, 1455, 375, labelFont);
    setCancelButton(CnclBtn);

    // The strip below the designed window: the designed controls keep their
    // places, and nothing in it changes the default list.
    setFixedHeight(twToPx(kDesignedHeight + kStripHeight));
    const int strip = kDesignedHeight;
    CardsBtn = button(QStringLiteral("Карточки..."), 120, strip + 75, 1575, 375, smallButton);
    CardsBtn->setToolTip(QStringLiteral("Сохранить отмеченные слова (или весь список) как карточки для "
                                        "программы запоминания слов"));
    ImportBtn = button(QStringLiteral("Импорт..."), 1755, strip + 75, 1545, 375, smallButton);
    ImportBtn->setToolTip(QStringLiteral("Добавить к известным словам слова из текстового файла со списком"));
    FormsChk = new QCheckBox(QStringLiteral("Формы вместе"), this);
    placeTw(FormsChk, 120, strip + 510, 3180, 285);
    FormsChk->setFont(smallButton);
    FormsChk->setToolTip(QStringLiteral("Показать формы одного слова (book, books) одной строкой"));
    CoverageLbl = new Label(QString(), this);
    placeTw(CoverageLbl, 120, strip + 825, 3180, 465);
    CoverageLbl->setFont(smallButton);
    CoverageLbl->setWordWrap(true);
    CoverageLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    stackInDesignedOrder({{Label1, "Label1"},     {wordList, "wordList"},     {totalLabel, "totalLabel"},
                          {LblTotal, "LblTotal"}, {Label2, "Label2"},         {LblDiffWrds, "LblDiffWrds"},
                          {Label4, "Label4"},     {LblUnknown, "LblUnknown"}, {prcLbl, "prcLbl"},
                          {LblPercent, "LblPercent"}, {MarkBtn, "MarkBtn"},   {ResetBtn, "ResetBtn"},
                          {DelBtn, "DelBtn"},     {ChkBtn, "ChkBtn"},         {SavTxtBt, "SavTxtBt"},
                          {BackBtn, "BackBtn"},   {CnclBtn, "CnclBtn"},       {QuestArea, "QuestArea"},
                          {Shape1, "Shape1"},     {Shape2, "Shape2"},         {Shape3, "Shape3"},
                          {Shape4, "Shape4"},     {Line1, "Line1"}});

    describeControls({
        {wordList, QStringLiteral("Список слов"),
         QStringLiteral("Слова текста от частых к редким; выбор слова показывает его долю и перевод, "
                        "пробел ставит или снимает пометку")},
        {MarkBtn, QStringLiteral("Пометить как известные"),
         QStringLiteral("Помеченные слова больше не встречаются в частотном словаре")},
        {ResetBtn, QStringLiteral("Сброс"), QStringLiteral("Убрать пометки известных слов")},
        {DelBtn, QStringLiteral("Удалить из списка"), QStringLiteral("Удалить помеченные слова из списка")},
        {ChkBtn, QStringLiteral("Снять выделение"), QStringLiteral("Снять пометки со всех слов списка")},
        {SavTxtBt, QStringLiteral("Сохранить в виде текстового файла"),
         QStringLiteral("Сохранить список с переводами как частотный словарь")},
        {BackBtn, QStringLiteral("Назад"), QStringLiteral("Вернуться к выбору файла")},
        {CnclBtn, QStringLiteral("Выход"), QStringLiteral("Закрыть программу (Esc)")},
        {CardsBtn, QStringLiteral("Карточки"),
         QStringLiteral("Сохранить помеченные слова (или весь список) как карточки для запоминания")},
        {ImportBtn, QStringLiteral("Импорт"), QStringLiteral("Добавить к известным словам слова из файла со списком")},
        {FormsChk, QStringLiteral("Формы вместе"), QStringLiteral("Показать формы одного слова одной строкой")},
        {CoverageLbl, QStringLiteral("Знакомые слова текста"),
         QStringLiteral("Доля знакомых слов текста и сколько слов списка нужно выучить до 95% и 98%")},
    });

    connect(wordList, &ListBox::listClick, this, &WordListFrm::wordList_Click);
    connect(wordList, &ListBox::itemCheck, this, &WordListFrm::wordList_ItemCheck);
    connect(ChkBtn, &QPushButton::clicked, this, &WordListFrm::ChkBtn_Click);
    connect(DelBtn, &QPushButton::clicked, this, &WordListFrm::DelBtn_Click);
    connect(MarkBtn, &QPushButton::clicked, this, &WordListFrm::MarkBtn_Click);
    connect(ResetBtn, &QPushButton::clicked, this, &WordListFrm::ResetBtn_Click);
    connect(SavTxtBt, &QPushButton::clicked, this, &WordListFrm::SavTxtBt_Click);
    connect(BackBtn, &QPushButton::clicked, this, &WordListFrm::BackBtn_Click);
    connect(CnclBtn, &QPushButton::clicked, this, &WordListFrm::CnclBtn_Click);
    connect(FormsChk, &QCheckBox::toggled, this, &WordListFrm::FormsChk_Toggled);
    connect(CardsBtn, &QPushButton::clicked, this, &WordListFrm::CardsBtn_Click);
    connect(ImportBtn, &QPushButton::clicked, this, &WordListFrm::ImportBtn_Click);
}

void WordListFrm::CountWords(const QString& windowsPath) {
    // Let the window show "Минуточку..." before the counting blocks it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<CountResult> counted = program_.wordcount.CountWords(windowsPath);
    const bool ok = counted.ok();
    const CountResult result = ok ? counted.value() : CountResult();
    QApplication::restoreOverrideCursor();
    if (!ok)
        program_.shell().messageBox(QStringLiteral("Не удалось прочитать файл «%1».\n%2").arg(windowsPath, counted.message()),
                                    QString(), MsgIcon::Error);
    wordList->setUpdatesEnabled(false);
    for (const QString& item : result.items)
        wordList->addItemAt(item);
    wordList->setUpdatesEnabled(true);
    program_.startFrm->BrwsLabel->setEnabled(false);
    LblUnknown->setText(QString::number(wordList->listCount()));
    LblDiffWrds->setText(QString::number(result.distinct));
    LblTotal->setText(QString::number(program_.wordcount.TotalWords));
    BackBtn->setText(QStringLiteral("<< назад"));
    if (ok) {
        textPath_ = windowsPath;
        ranked_ = rankedWords(result);
        knownRunning_ = result.knownWords;
        if (FormsChk->isChecked())
            fillRows();
        showCoverage();
    }
}

void WordListFrm::fillRows() {
    std::vector<RankedWord> kept;
    kept.reserve(ranked_.size());
    for (const RankedWord& r : ranked_) {
        if (!dropped_.contains(r.word))
            kept.push_back(r);
    }
    const bool together = FormsChk->isChecked();
    const std::vector<FormGroup> rows =
        together ? groupForms(kept, program_.translation) : singleGroups(kept);
    // Filling sets no check mark: the mark and delete buttons stay as they are.
    const bool wasBlocked = wordList->blockSignals(true);
    wordList->setUpdatesEnabled(false);
    wordList->clear();
    for (const FormGroup& g : rows) {
        wordList->addItemAt(formGroupText(g));
        if (together)
            wordList->item(wordList->listCount() - 1)->setData(kFormsRole, g.forms);
    }
    wordList->setUpdatesEnabled(true);
    wordList->blockSignals(wasBlocked);
}

QStringList WordListFrm::rowForms(int row) const {
    const QListWidgetItem* item = wordList->item(row);
    const QVariant forms = item ? item->data(kFormsRole) : QVariant();
    if (forms.isValid())
        return forms.toStringList();
    return {itemWord(wordList->listText(row))};
}

void WordListFrm::dropRow(int row) {
    for (const QString& form : rowForms(row))
        dropped_.insert(form);
}

void WordListFrm::showCoverage() {
    std::vector<qint64> counts;
    counts.reserve(std::size_t(wordList->listCount()));
    for (int i = 0; i < wordList->listCount(); ++i)
        counts.push_back(itemCount(wordList->listText(i)));
    CoverageLbl->setText(coverageText(coverageOf(knownRunning_, program_.wordcount.TotalWords, counts)));
}

void WordListFrm::FormsChk_Toggled(bool) {
    if (textPath_.isEmpty())
        return;  // no count yet: the next count fills the list in the chosen way
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fillRows();
    showCoverage();
    QApplication::restoreOverrideCursor();
}

void WordListFrm::CardsBtn_Click() { program_.newChooser()->setUpSaveMode(SaveWhat::StudyCards); }

void WordListFrm::ImportBtn_Click() { program_.newChooser()->setUpImportMode(); }

bool WordListFrm::studyCardsContent(QByteArray* content, QString* error) {
    bool anyChecked = false;
    for (int i = 0; i < wordList->listCount() && !anyChecked; ++i)
        anyChecked = wordList->isSelected(i);
    std::vector<FormGroup> rows;
    for (int i = 0; i < wordList->listCount(); ++i) {
        if (anyChecked && !wordList->isSelected(i))
            continue;
        const QString text = wordList->listText(i);
        FormGroup g;
        g.word = itemWord(text);
        g.key = g.word.toLower();
        g.count = itemCount(text);
        g.forms = rowForms(i);
        rows.push_back(std::move(g));
    }
    const Result<QByteArray> cards = studyCardsOfTextFile(program_.fs(), textPath_, rows,
                                                          program_.wordcount.TotalWords, program_.translation);
    if (!cards) {
        *error = cards.message();
        return false;
    }
    *content = *cards;
    return true;
}

void WordListFrm::importKnownList(Program& program, const QString& windowsPath) {
    QByteArray bytes;
    QString error;
    if (!program.fs().readFile(windowsPath, &bytes, &error)) {
        program.shell().messageBox(QStringLiteral("Не удалось прочитать файл «%1».\n%2").arg(windowsPath, error),
                                   QString(), MsgIcon::Error);
        return;
    }
    ImportOutcome outcome;
    if (const Outcome imported = importKnownWords(program.wordcount, bytes, &outcome); !imported) {
        program.shell().messageBox(QStringLiteral("Не удалось сохранить известные слова.\n%1").arg(imported.message()),
                                   QString(), MsgIcon::Error);
        return;
    }
    program.shell().messageBox(importMessage(outcome), QString(), MsgIcon::None);
}

void WordListFrm::wordList_Click(int row) {
    const QString item = wordList->listText(row);
    if (item.isEmpty())
        return;
    const qint64 total = program_.wordcount.TotalWords;
    if (total > 0)
        LblPercent->setText(QString::number(sharePercent(itemCount(item), total)));
    const QString word = itemWord(item);
    QString t = program_.translation.FindTranslation(word);
    // A form without an entry of its own shows what the entry box would:
    // the suffix rules' label and the base word's article.
    if (t == kNoTranslation)
        t = formTranslation(program_.translation, word);
    showTranslation(program_.TranslPopup.get(), this, t, PopupVariant::WordList);
    showForm();
}

void WordListFrm::wordList_ItemCheck() {
    MarkBtn->setEnabled(true);
    DelBtn->setEnabled(true);
}

void WordListFrm::ChkBtn_Click() {
    for (int i = 0; i < wordList->listCount(); ++i) {
        if (wordList->isSelected(i))
            wordList->setSelected(i, false);
    }
}

void WordListFrm::DelBtn_Click() {
    for (int i = 0; i < wordList->listCount();) {
        if (wordList->isSelected(i)) {
            dropRow(i);
            wordList->removeItemAt(i);
        } else {
            ++i;
        }
    }
    showCoverage();
}

void WordListFrm::MarkBtn_Click() {
    QStringList words;
    for (int i = 0; i < wordList->listCount();) {
        if (wordList->isSelected(i)) {
            // A row of forms together marks every form.
            words.append(rowForms(i));
            knownRunning_ += itemCount(wordList->listText(i));
            dropRow(i);
            wordList->removeItemAt(i);
        } else {
            ++i;
        }
    }
    if (const Outcome marked = program_.wordcount.MarkKnown(words); !marked)
        program_.shell().messageBox(QStringLiteral("Не удалось сохранить известные слова.\n%1").arg(marked.message()),
                                    QString(), MsgIcon::Error);
    MarkBtn->setEnabled(false);
    DelBtn->setEnabled(false);
    showCoverage();
}

void WordListFrm::ResetBtn_Click() {
    if (const Outcome reset = program_.wordcount.ResetKnown(); !reset)
        program_.shell().messageBox(QStringLiteral("Не удалось убрать пометки.\n%1").arg(reset.message()), QString(),
                                    MsgIcon::Error);
}

void WordListFrm::SavTxtBt_Click() { program_.newChooser()->setUpSaveMode(); }

void WordListFrm::BackBtn_Click() {
    program_.backChooser->showForm();
    hide();
    if (TranslFrm* popup = program_.TranslPopup.peek())
        popup->hide();
    program_.wordListFrm.drop();
}

void WordListFrm::CnclBtn_Click() { program_.shell().endProgram(); }

void WordListFrm::onUnload() { program_.shell().endProgram(); }

}  // namespace quill
