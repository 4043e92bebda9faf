#include "windows/StartFrm.h"

#include <QFont>
#include <QShortcut>

#include "platform/MailProgram.h"
#include "platform/Shell.h"
#include "platform/TextCompare.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"
#include "settings/Bgn.h"
#include "settings/OptionTexts.h"
#include "windows/About.h"
#include "windows/Look.h"

namespace quill {
namespace {

using namespace look;

// Words for the tiny background text: a learner's first vocabulary.
QString backgroundText() {
    static const char* const words[] = {
        "apple",    "book",    "cat",     "dog",    "east",  "friend", "garden",   "house", "island", "journey",
        "kitchen",  "light",   "morning", "night",  "ocean", "paper",  "question", "river", "summer", "table",
        "umbrella", "village", "water",   "window", "year",  "zebra",  "answer",   "bread", "city",   "dream",
    };
    QString s;
    for (int i = 0; i < 40; ++i)
        for (const char* w : words)
            s += QString::fromLatin1(w) + QLatin1Char(' ');
    return s;
}

}  // namespace

StartFrm::StartFrm(Translation& translation, const Bgn& bgn, const FileSystem& fs, Shell& shell, Arrival arrival)
    : Form(FormBorder::FixedSingle, 3405, 5865), translation_(translation), bgn_(bgn), fs_(fs), shell_(shell) {
    setObjectName(QStringLiteral("StartFrm"));
    setCaption(QStringLiteral(" Quillmere 4.3"));
    setBackColor(this, kWindowBack);
    // The window's size, caption and colour need no font: shown first, it
    // is mapped before the font set-up that the entry box's first line
    // layout starts, and its first drawing, from the event loop, finds its
    // controls made.
    if (arrival == Arrival::BeforeControls)
        showForm();
    buildControls();
    connectHandlers();
    if (arrival == Arrival::BeforeControls)
        showLateControls();
}

void StartFrm::buildControls() {
    const QFont verdana = designedFont("Verdana", 8, true);

    CancelBtn = new QPushButton(QStringLiteral("cancel"), this);
    placeTw(CancelBtn, -2000, -2000, 855, 375);  // outside the visible area
    setCancelButton(CancelBtn);

    toTrnsl = new TextBox(this);
    placeTw(toTrnsl, 120, 780, 3165, 330);
    setBackColor(toTrnsl, kEntryBack);
    toTrnsl->setFont(designedFont("Verdana", 8));
    toTrnsl->setToolTip(QStringLiteral("Введите слово, которое хотите перевести"));

    EngWrdList = new ListBox(this);
    placeTw(EngWrdList, 120, 1110, 3165, 3840);
    setBackColor(EngWrdList, kEntryBack);
    EngWrdList->setFont(designedFont("Verdana", 8));
    EngWrdList->hide();

    trLbl = new Label(QStringLiteral("Перевести слово:"), this);
    placeTw(trLbl, 120, 540, 3165, 240);
    trLbl->setFont(verdana);

    BrwsLabel = new Label(QStringLiteral("Обзор..."), this);
    placeTw(BrwsLabel, 2145, 5265, 1125, 375);
    BrwsLabel->setAlignment(Qt::AlignCenter);
    BrwsLabel->setFont(verdana);
    setForeColor(BrwsLabel, kWhite);
    BrwsLabel->setCursor(Qt::PointingHandCursor);

    Shape3 = new Shape(this, kWhite, 1, true, 0x00333B38u);
    placeTw(Shape3, 2130, 5250, 1155, 405);

    Tools = new Label(QStringLiteral("*"), this);
    placeTw(Tools, 135, 75, 270, 270);
    Tools->setAlignment(Qt::AlignCenter);
    Tools->setFont(designedFont("Verdana", 10, true));
    Tools->setToolTip(QStringLiteral("Настройки"));
    Tools->setCursor(Qt::PointingHandCursor);

    Shape1 = new Shape(this, kBand, 1);
    placeTw(Shape1, 120, 60, 300, 300);

    Sobaka = new Label(QStringLiteral("@"), this);
    placeTw(Sobaka, 495, 75, 270, 270);
    Sobaka->setAlignment(Qt::AlignCenter);
    Sobaka->setFont(designedFont("Verdana", 8, true));
    Sobaka->setToolTip(QStringLiteral("Написать автору"));
    Sobaka->setCursor(Qt::PointingHandCursor);

    QuestLbl = new Label(QStringLiteral(" i "), this);
    placeTw(QuestLbl, 3000, 75, 270, 270);
    QuestLbl->setAlignment(Qt::AlignCenter);
    QuestLbl->setFont(designedFont("Verdana", 8, true));
    QuestLbl->setToolTip(QStringLiteral("О программе"));
    QuestLbl->setCursor(Qt::PointingHandCursor);

    Shape2 = new Shape(this, kBand, 1);
    placeTw(Shape2, 480, 60, 300, 300);

    QuestArea = new Shape(this, kBand, 1);
    placeTw(QuestArea, 2985, 60, 300, 300);

    Line1 = new Shape(this, kRule, 2);
    placeTw(Line1, 0, 5055, 3405, 30);

    brsLbl = new Label(QStringLiteral("Провести частотный анализ текста:"), this);
    placeTw(brsLbl, 120, 5175, 1950, 600);
    brsLbl->setFont(verdana);
    setForeColor(brsLbl, kWhite);

    Shape4 = new Shape(this, kBand, 0, true, kBand);
    placeTw(Shape4, 0, 5085, 3405, 780);

    Label_Z = new Label(QStringLiteral("z"), this);
    placeTw(Label_Z, 300, 1200, 2400, 3300);
    Label_Z->setFont(designedFont("Verdana", 150, true));
    setForeColor(Label_Z, kWindowBack);

    Label_a = new Label(QStringLiteral("a"), this);
    placeTw(Label_a, 1500, 2400, 1800, 2500);
    Label_a->setFont(designedFont("Verdana", 110, true));
    setForeColor(Label_a, kWindowBack);

    Line2 = new Shape(this, kRule, 1);
    placeTw(Line2, 0, 420, 3405, 15);

    Label_bck = new Label(backgroundText(), this);
    placeTw(Label_bck, 0, 435, 3405, 4620);
    Label_bck->setFont(designedFont("Tahoma", 4));
    setForeColor(Label_bck, 0x00889688u);

    stackInDesignedOrder({{CancelBtn, "CancelBtn"},
                          {toTrnsl, "toTrnsl"},
                          {EngWrdList, "EngWrdList"},
                          {trLbl, "trLbl"},
                          {BrwsLabel, "BrwsLabel"},
                          {Shape3, "Shape3"},
                          {Tools, "Tools"},
                          {Shape1, "Shape1"},
                          {Sobaka, "Sobaka"},
                          {QuestLbl, "QuestLbl"},
                          {Shape2, "Shape2"},
                          {QuestArea, "QuestArea"},
                          {Line1, "Line1"},
                          {brsLbl, "brsLbl"},
                          {Shape4, "Shape4"},
                          {Label_Z, "Label_Z"},
                          {Label_a, "Label_a"},
                          {Line2, "Line2"},
                          {Label_bck, "Label_bck"}});
    // Decoration never takes the mouse or the focus.
    for (QWidget* w : {static_cast<QWidget*>(Label_Z), static_cast<QWidget*>(Label_a), static_cast<QWidget*>(Label_bck),
                       static_cast<QWidget*>(trLbl)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    CancelBtn->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w :
         {static_cast<QWidget*>(Label_Z), static_cast<QWidget*>(Label_a), static_cast<QWidget*>(Label_bck)})
        markDecoration(w);
    setUpKeyboard();
}

void StartFrm::setUpKeyboard() {
    // The small labels work as buttons from the keyboard; Tab goes round the
    // window from the entry box down to "Обзор..." and on along the top row.
    BrwsLabel->setKeyboardButton(QStringLiteral("Ctrl+O"));
    Tools->setKeyboardButton();
    Sobaka->setKeyboardButton();
    QuestLbl->setKeyboardButton(QStringLiteral("F1"));
    BrwsLabel->setToolTip(QStringLiteral("Выбрать текстовый файл для частотного анализа (Ctrl+O)"));
    QuestLbl->setToolTip(QStringLiteral("О программе (F1)"));
    setTabChain({toTrnsl, EngWrdList, BrwsLabel, Tools, Sobaka, QuestLbl});
    auto* analyse = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(analyse, &QShortcut::activated, BrwsLabel, &Label::press);  // nothing while disabled
    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(about, &QShortcut::activated, QuestLbl, &Label::press);
    // F6 reads the translation: the keyboard goes into the popup's text.
    auto* read = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(read, &QShortcut::activated, this, &StartFrm::translationReadWanted);

    describeControls({
        {CancelBtn, QStringLiteral("Выход"), QStringLiteral("Закрывает программу (Esc)")},
        {toTrnsl, QStringLiteral("Перевести слово"),
         QStringLiteral("Введите слово, которое хотите перевести; перевод появляется рядом с окном, "
                        "F6 переходит к тексту перевода, стрелка вниз переходит к списку слов")},
        {EngWrdList, QStringLiteral("Слова словаря"),
         QStringLiteral("Слова, начинающиеся с введённого; Enter берёт слово в поле ввода")},
        {trLbl, QStringLiteral("Перевести слово:"), QStringLiteral("Подпись поля ввода")},
        {BrwsLabel, QStringLiteral("Обзор..."),
         QStringLiteral("Провести частотный анализ текста: выбрать текстовый файл (Ctrl+O)")},
        {Tools, QStringLiteral("Настройки"), QStringLiteral("Размеры шрифтов и загружаемые словари")},
        {Sobaka, QStringLiteral("Написать автору"), QStringLiteral("Открывает новое письмо автору программы")},
        {QuestLbl, QStringLiteral("О программе"), QStringLiteral("Показывает сведения о программе (F1)")},
        {brsLbl, QStringLiteral("Провести частотный анализ текста:"), QStringLiteral("Подпись кнопки «Обзор...»")},
    });
}

void StartFrm::connectHandlers() {
    connect(CancelBtn, &QPushButton::clicked, this, &StartFrm::CancelBtn_Click);
    connect(toTrnsl, &TextBox::changed, this, &StartFrm::toTrnsl_Change);
    connect(toTrnsl, &TextBox::keyUp, this, &StartFrm::toTrnsl_KeyUp);
    connect(EngWrdList, &ListBox::gotFocus, this, &StartFrm::EngWrdList_GotFocus);
    connect(EngWrdList, &ListBox::listClick, this, &StartFrm::EngWrdList_Click);
    connect(EngWrdList, &ListBox::keyUp, this, &StartFrm::EngWrdList_KeyUp);
    connect(EngWrdList, &ListBox::listDblClick, this, &StartFrm::EngWrdList_DblClick);
    connect(Tools, &Label::clicked, this, &StartFrm::Tools_Click);
    connect(BrwsLabel, &Label::clicked, this, &StartFrm::BrwsLabel_Click);
    connect(QuestLbl, &Label::clicked, this, &StartFrm::QuestLbl_Click);
    connect(Sobaka, &Label::clicked, this, &StartFrm::Sobaka_Click);
}

void StartFrm::TranslateAndFill() {
    if (!dictionariesReady_)
        return;  // answered by setDictionariesReady
    EnglishRules* rules = english_ ? english_() : nullptr;
    const QString text = toTrnsl->text();
    const int caret = toTrnsl->selStart();
    applyRequest(rules ? translateEnglish(translation_, *rules, text, caret, bgn_.LoadMode)
                       : translation_.request(text, caret, bgn_.LoadMode));
}

void StartFrm::applyRequest(const TranslateResult& result) {
    if (result.completions.replaced) {
        EngWrdList->clear();
        for (Text16View item : result.completions.items)
            EngWrdList->addItemAt(qtText(item));
    }
    if (result.shown)
        emit translationReady(qtText(result.text));
    else
        emit translationGone();
}

void StartFrm::setDictionariesReady(bool ready) {
    dictionariesReady_ = ready;
    if (ready && !toTrnsl->text().isEmpty())
        TranslateAndFill();
}

void StartFrm::setBrowseEnabled(bool enabled) {
    BrwsLabel->setEnabled(enabled);
}

void StartFrm::applyFontSizes(const FontSizes& sizes) {
    setFontSize(toTrnsl, sizes.textBox);
    setFontSize(trLbl, sizes.label);
    setFontSize(BrwsLabel, sizes.button);
    setFontSize(brsLbl, sizes.label);
    setFontSize(EngWrdList, sizes.textBox);
    growToFit({toTrnsl, trLbl, BrwsLabel, brsLbl, EngWrdList});
}

void StartFrm::toTrnsl_Change() {
    emit entryChanged();
    TranslateAndFill();
    showForm();
    EngWrdList->show();
}

void StartFrm::toTrnsl_KeyUp(int keyCode) {
    if (keyCode != kVbKeyDown)
        return;
    // With an empty or hidden list the focus or the selection simply stays.
    if (EngWrdList->isVisible() && EngWrdList->isEnabled())
        EngWrdList->setFocus(Qt::OtherFocusReason);
    if (EngWrdList->listCount() > 0)
        EngWrdList->setSelected(0, true);
}

void StartFrm::EngWrdList_GotFocus() {
    // Reached by Tab, the list takes its first item as the Down arrow does,
    // so that the word the user typed is not replaced by nothing.
    const Qt::FocusReason reason = EngWrdList->lastFocusReason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && EngWrdList->currentText().isEmpty() &&
        EngWrdList->listCount() > 0)
        EngWrdList->setSelected(qMax(0, EngWrdList->currentRow()), true);
    toTrnsl->setTextFromCode(EngWrdList->currentText());
}

void StartFrm::EngWrdList_Click(int row) {
    // The clicked item itself: a mouse press makes it current before it is
    // selected, so the list's selected text would still be empty here.
    if (toTrnsl->selStart() == 0)
        toTrnsl->setTextFromCode(EngWrdList->listText(row));
}

void StartFrm::takeListItem() {
    const QString item = EngWrdList->currentText();
    toTrnsl->setTextFromCode(item);
    toTrnsl->setFocus(Qt::OtherFocusReason);
    toTrnsl->setSelStart(int(item.size()));
    TranslateAndFill();
    showForm();
}

void StartFrm::EngWrdList_KeyUp(int keyCode) {
    switch (keyCode) {
        case kVbKeyReturn:
            takeListItem();
            break;
        case kVbKeyUp:
            if (EngWrdList->listCount() > 0 && textEquals(EngWrdList->currentText(), EngWrdList->listText(0))) {
                // Arrived at the top: back to the entry box, caret after the word.
                toTrnsl->setSelStart(int(EngWrdList->currentText().size()));
                toTrnsl->setFocus(Qt::OtherFocusReason);
                EngWrdList->deselectAll();
            } else {
                toTrnsl->setTextFromCode(EngWrdList->currentText());
            }
            break;
        case kVbKeyDown:
            toTrnsl->setTextFromCode(EngWrdList->currentText());
            break;
        default:
            break;
    }
}

void StartFrm::EngWrdList_DblClick() {
    takeListItem();
    EngWrdList->hide();
}

void StartFrm::Tools_Click() {
    emit optionsWanted();
}

void StartFrm::BrwsLabel_Click() {
    hide();
    emit chooserWanted();
}

void StartFrm::QuestLbl_Click() {
    emit informationWanted(informationText());
}

void StartFrm::Sobaka_Click() {
    emit mailStarting();
    if (openMailToAuthor(shell_, fs_, kAuthorAddress, kMailBody) != MailRoute::NotReached)
        return;
    shell_.messageBox(QStringLiteral("Не удалось открыть почтовую программу.\n\n"
                                     "Напишите автору письмо по адресу:\n%1")
                          .arg(kAuthorAddress));
}

void StartFrm::CancelBtn_Click() {
    shell_.endProgram();
}

void StartFrm::onUnload() {
    shell_.endProgram();
}

}  // namespace quill
