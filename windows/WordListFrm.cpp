#include "WordListFrm.h"

#include "Accessibility.h"
#include "Look.h"
#include "PopupRule.h"
#include "Program.h"
#include "SearchFileFrm.h"
#include "StartFrm.h"
#include "TranslFrm.h"
#include "Twips.h"
#include "WordCount.h"

#include <QApplication>

namespace quill {
namespace {

using namespace look;

}  // namespace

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
}

void WordListFrm::CountWords(const QString& windowsPath) {
    // Let the window show "Минуточку..." before the counting blocks it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CountResult result;
    QString error;
    const bool ok = program_.wordcount.CountWords(windowsPath, &result, &error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        program_.shell().messageBox(QStringLiteral("Не удалось прочитать файл «%1».\n%2").arg(windowsPath, error),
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
}

void WordListFrm::wordList_Click(int row) {
    const QString item = wordList->listText(row);
    if (item.isEmpty())
        return;
    const qint64 total = program_.wordcount.TotalWords;
    if (total > 0)
        LblPercent->setText(QString::number(sharePercent(itemCount(item), total)));
    const QString t = program_.translation.FindTranslation(itemWord(item));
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
        if (wordList->isSelected(i))
            wordList->removeItemAt(i);
        else
            ++i;
    }
}

void WordListFrm::MarkBtn_Click() {
    QStringList words;
    for (int i = 0; i < wordList->listCount();) {
        if (wordList->isSelected(i)) {
            words.append(itemWord(wordList->listText(i)));
            wordList->removeItemAt(i);
        } else {
            ++i;
        }
    }
    QString error;
    if (!program_.wordcount.MarkKnown(words, &error))
        program_.shell().messageBox(QStringLiteral("Не удалось сохранить известные слова.\n%1").arg(error), QString(),
                                    MsgIcon::Error);
    MarkBtn->setEnabled(false);
    DelBtn->setEnabled(false);
}

void WordListFrm::ResetBtn_Click() {
    QString error;
    if (!program_.wordcount.ResetKnown(&error))
        program_.shell().messageBox(QStringLiteral("Не удалось убрать пометки.\n%1").arg(error), QString(),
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
