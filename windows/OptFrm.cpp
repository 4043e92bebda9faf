#include "windows/OptFrm.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QStyle>

#include "platform/Shell.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"
#include "settings/Bgn.h"
#include "settings/OptionTexts.h"
#include "settings/UserSettings.h"
#include "windows/Look.h"

namespace quill {
namespace {

using namespace look;

constexpr quint32 kDialogBack = 0x00758A82u;
constexpr int kDesignedHeight = 3540;
// The strip below the designed dialog that holds the English rules switch.
constexpr int kStripHeight = 405;

}  // namespace

OptFrm::OptFrm(Bgn& bgn, Shell& shell, UserSettings* settings)
    : Form(FormBorder::FixedTool, 3420, kDesignedHeight + kStripHeight), bgn_(bgn), shell_(shell), settings_(settings) {
    setObjectName(QStringLiteral("OptFrm"));
    setCaption(QStringLiteral(" "));
    setBackColor(this, kDialogBack);
    setFont(designedFont("Verdana", 9, true));

    auto combo = [&](int l, int t, int w, const QStringList& items, const QString& text) {
        auto* c = new ComboBox(this);
        placeTw(c, l, t, w, 315);
        c->addItems(items);
        c->setText(text);
        return c;
    };
    auto label = [&](const QString& caption, int l, int t, int w, int h) {
        auto* lb = new Label(caption, this);
        placeTw(lb, l, t, w, h);
        setForeColor(lb, kWhite);
        return lb;
    };

    VocLoadCmb = combo(240, 2265, 2940, {}, QString());
    buttFontSize = combo(2280, 1335, 900, {"7", "8", "9", "10"}, QStringLiteral("8"));
    OKBtn = new QPushButton(QStringLiteral("O K"), this);
    placeTw(OKBtn, 165, 3000, 1455, 375);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    placeTw(CancelBtn, 1800, 3000, 1455, 375);
    labelsFontSize = combo(2280, 915, 900, {"6", "7", "8", "9"}, QStringLiteral("8"));
    txtBoxFontSize = combo(2280, 495, 900, {"6", "7", "8", "9", "10", "11", "12"}, QStringLiteral("8"));
    Label2 = label(QStringLiteral("Грузим словари:"), 120, 1845, 3180, 285);
    Label1 = label(QStringLiteral("Шрифт:"), 120, 60, 3180, 285);
    Shape2 = new Shape(this, kRule, 1);
    placeTw(Shape2, 120, 2145, 3180, 555);
    Shape1 = new Shape(this, kRule, 1);
    placeTw(Shape1, 120, 375, 3180, 1365);
    Line1 = new Shape(this, kRule, 2);
    placeTw(Line1, 0, 2835, 3420, 30);
    buttonsFont = label(QStringLiteral("кнопок:"), 240, 1365, 1980, 285);
    labelsfont = label(QStringLiteral("подписей:"), 240, 945, 1980, 285);
    txtBoxfont = label(QStringLiteral("текстовых полей:"), 240, 525, 1980, 285);
    Shape4 = new Shape(this, kBand, 0, true, kBand);
    placeTw(Shape4, 0, 2865, 3420, 675);

    stackInDesignedOrder({{VocLoadCmb, "VocLoadCmb"},
                          {buttFontSize, "buttFontSize"},
                          {OKBtn, "OKBtn"},
                          {CancelBtn, "CancelBtn"},
                          {labelsFontSize, "labelsFontSize"},
                          {txtBoxFontSize, "txtBoxFontSize"},
                          {Label2, "Label2"},
                          {Label1, "Label1"},
                          {Shape2, "Shape2"},
                          {Shape1, "Shape1"},
                          {Line1, "Line1"},
                          {buttonsFont, "buttonsFont"},
                          {labelsfont, "labelsfont"},
                          {txtBoxfont, "txtBoxfont"},
                          {Shape4, "Shape4"}});
    // The strip below the designed dialog: the designed controls keep their
    // places.  The caption is shown whole in the largest size up to the
    // dialog's own that fits the strip's width.
    EnglishChk = new QCheckBox(QStringLiteral("Разбор по правилам английского языка"), this);
    EnglishChk->setObjectName(QStringLiteral("EnglishChk"));
    placeTw(EnglishChk, 120, kDesignedHeight + 60, 3180, 285);
    setForeColor(EnglishChk, kWhite);
    {
        QFont f = designedFont("Verdana", 9, true);
        for (int points = 9; points > 6; --points) {
            f.setPointSize(points);
            const int box = EnglishChk->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                            EnglishChk->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 4;
            if (QFontMetrics(f).horizontalAdvance(EnglishChk->text()) + box <= EnglishChk->width())
                break;
        }
        EnglishChk->setFont(f);
    }
    EnglishChk->setToolTip(
        QStringLiteral("Слова, регистр букв и известные слова — по правилам английского языка: "
                       "«don’t» — одно слово, «left.She» — два, «The» и «the» — одно слово"));
    EnglishChk->setVisible(settings_ != nullptr);

    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);
    // Tab goes down the dialog as it reads; the first size has the focus.
    setTabChain({txtBoxFontSize, labelsFontSize, buttFontSize, VocLoadCmb, OKBtn, CancelBtn, EnglishChk});
    txtBoxFontSize->setFocus();
    describeControls({
        {txtBoxFontSize, QStringLiteral("Шрифт текстовых полей"),
         QStringLiteral("Размер шрифта полей ввода и списков, целое число от 1 до 255")},
        {labelsFontSize, QStringLiteral("Шрифт подписей"), QStringLiteral("Размер шрифта подписей, от 1 до 255")},
        {buttFontSize, QStringLiteral("Шрифт кнопок"), QStringLiteral("Размер шрифта кнопок, от 1 до 255")},
        {VocLoadCmb, QStringLiteral("Грузим словари"),
         QStringLiteral("Какие словари загружать: оба, англо-русский или русско-английский")},
        {OKBtn, QStringLiteral("OK"), QStringLiteral("Применить и сохранить настройки")},
        {CancelBtn, QStringLiteral("Отмена"), QStringLiteral("Закрыть без изменений (Esc)")},
        {EnglishChk, QStringLiteral("Разбор по правилам английского языка"),
         QStringLiteral("Слова, регистр букв и известные слова — по правилам английского языка")},
    });
    connect(OKBtn, &QPushButton::clicked, this, &OptFrm::OKBtn_Click);
    connect(CancelBtn, &QPushButton::clicked, this, &OptFrm::CancelBtn_Click);

    // The dialog has the title " "; a screen reader names it.
    setAccessibleName(QStringLiteral("Настройки"));
    txtBoxfont->setBuddy(txtBoxFontSize);
    labelsfont->setBuddy(labelsFontSize);
    buttonsFont->setBuddy(buttFontSize);
    Label2->setBuddy(VocLoadCmb);

    loadStored();
}

void OptFrm::loadStored() {
    const Options& o = bgn_.Options;
    txtBoxFontSize->setText(QString::number(o.TextBoxFontSize));
    labelsFontSize->setText(QString::number(o.LabelFontSize));
    buttFontSize->setText(QString::number(o.ButtonFontSize));
    FillVocLoadCmb();
    EnglishChk->setChecked(settings_ && settings_->englishRules());
}

void OptFrm::showStored() {
    const bool opening = !isVisible();
    if (opening)
        loadStored();
    showForm();
    if (opening) {
        txtBoxFontSize->setFocus(Qt::OtherFocusReason);
        txtBoxFontSize->lineEdit()->selectAll();  // typing replaces the size
    }
}

void OptFrm::FillVocLoadCmb() {
    const LoadModeChoice choice = loadModeChoice(bgn_.Options.LoadModeCode);
    VocLoadCmb->clear();
    VocLoadCmb->setText(choice.text);
    VocLoadCmb->addItems(choice.items);
    VocLoadCmb->setCurrentIndex(-1);
    VocLoadCmb->setText(choice.text);
}

void OptFrm::applyFontSizes(const FontSizes& sizes) {
    setFontSize(txtBoxFontSize, sizes.textBox);
    setFontSize(labelsFontSize, sizes.textBox);
    setFontSize(buttFontSize, sizes.textBox);
    setFontSize(labelsfont, sizes.label);
    setFontSize(txtBoxfont, sizes.label);
    setFontSize(buttonsFont, sizes.label);
    growToFit({txtBoxFontSize, labelsFontSize, buttFontSize, labelsfont, txtBoxfont, buttonsFont});
}

void OptFrm::OKBtn_Click() {
    Bgn& bgn = bgn_;
    // A size that is not a whole number from 1 to 255 keeps the size in
    // effect; the user is told which one.
    QStringList refused;
    auto takeSize = [&](ComboBox* box, quint8& field, const QString& what) {
        if (const auto v = parseFontSize(box->text())) {
            field = *v;
            return;
        }
        refused.append(QStringLiteral("%1: «%2» — оставлен прежний размер %3").arg(what, box->text()).arg(field));
        box->setText(QString::number(field));
    };
    takeSize(txtBoxFontSize, bgn.Options.TextBoxFontSize, QStringLiteral("текстовых полей"));
    takeSize(labelsFontSize, bgn.Options.LabelFontSize, QStringLiteral("подписей"));
    takeSize(buttFontSize, bgn.Options.ButtonFontSize, QStringLiteral("кнопок"));
    if (!refused.isEmpty())
        shell_.messageBox(
            QStringLiteral("Размер шрифта должен быть целым числом от 1 до 255.\n") + refused.join(QLatin1Char('\n')),
            QString(), MsgIcon::Error);

    const LoadModeMapping mapped = mapLoadModeText(VocLoadCmb->text());
    if (mapped.code != 0)
        bgn.Options.LoadModeCode = quint8(mapped.code);
    if (mapped.loadMode != bgn.LoadMode)
        emit reloadWanted();
    bgn.LoadMode = mapped.loadMode;

    if (const Outcome written = bgn.writeOptions(); !written)
        shell_.messageBox(QStringLiteral("Настройки не сохранены в файл и действуют только до выхода "
                                         "из программы.\n%1")
                              .arg(written.message()),
                          QString(), MsgIcon::Error);
    if (settings_ && EnglishChk->isChecked() != settings_->englishRules()) {
        if (const Outcome written = settings_->setEnglishRules(EnglishChk->isChecked()); !written)
            shell_.messageBox(QStringLiteral("Настройка «Разбор по правилам английского языка» не сохранена в файл "
                                             "и действует только до выхода из программы.\n%1")
                                  .arg(written.message()),
                              QString(), MsgIcon::Error);
    }
    hide();
    FillVocLoadCmb();
    emit fontSizesWanted();
}

void OptFrm::CancelBtn_Click() {
    hide();
}

}  // namespace quill
