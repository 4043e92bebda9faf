#include "windows/TranslFrm.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"
#include "windows/Look.h"
#include "windows/PopupRule.h"

namespace quill {

using look::kTooltipBack;

TranslFrm::TranslFrm(QWidget* parent) : Form(FormBorder::None, 5775, 5085, parent) {
    setObjectName(QStringLiteral("TranslFrm"));
    setCaption(QStringLiteral("Перевод:"));
    setBackColor(this, kTooltipBack);
    // Showing the popup leaves the focus where the user is typing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Tahoma where it is installed, else the narrowest common stand-in.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(8.25);
    setFont(font);

    TransTxtScroll = new MultiLineBox(this, true);
    TransTxtScroll->setObjectName(QStringLiteral("TransTxtScroll"));
    placeTw(TransTxtScroll, 120, 120, 5535, 4815);
    setBackColor(TransTxtScroll, kTooltipBack);
    TransTxtScroll->hide();

    CnclBtn = new QPushButton(QStringLiteral("закрыть"), this);
    CnclBtn->setObjectName(QStringLiteral("CnclBtn"));
    placeTw(CnclBtn, 5800, 120, 675, 210);  // beyond the right edge: never seen
    setCancelButton(CnclBtn);

    TransTxtNoScroll = new MultiLineBox(this, false);
    TransTxtNoScroll->setObjectName(QStringLiteral("TransTxtNoScroll"));
    placeTw(TransTxtNoScroll, 120, 120, 5535, 4815);
    setBackColor(TransTxtNoScroll, kTooltipBack);
    TransTxtNoScroll->hide();

    BrdRect = new Shape(this, 0x00000000u, 1);
    BrdRect->setObjectName(QStringLiteral("BrdRect"));
    placeTw(BrdRect, 0, 0, 5775, 5055);

    // Stacking: the scrolling box lies above the plain one.
    TransTxtScroll->raise();
    BrdRect->raise();

    connect(CnclBtn, &QPushButton::clicked, this, &QWidget::hide);
    CnclBtn->setFocusPolicy(Qt::NoFocus);  // never seen, so never focused: Esc presses it
    describeControls({
        {TransTxtScroll, QStringLiteral("Перевод"), QStringLiteral("Текст перевода с прокруткой; Esc закрывает окно")},
        {TransTxtNoScroll, QStringLiteral("Перевод"), QStringLiteral("Текст перевода; Esc закрывает окно")},
        {CnclBtn, QStringLiteral("Закрыть"), QStringLiteral("Закрывает окно перевода (Esc)")},
    });
    setTwWidth(BrdRect, twWidth(this));
    setTwHeight(BrdRect, twHeight(this));
}

void TranslFrm::showTranslation(const QWidget* caller, const QString& text, PopupVariant variant) {
    quill::showTranslation(this, caller, text, variant);
}

void TranslFrm::showInformation(const QWidget* caller, const QString& text) {
    setTwWidth(this, 5775);
    setBackColor(this, kTooltipBack);
    placeBeside(this, caller);
    TransTxtNoScroll->setPlainText(text);
    TransTxtNoScroll->show();
    setTwWidth(TransTxtNoScroll, 5500);
    setTwHeight(TransTxtNoScroll, 3200);
    setTwHeight(this, 3400);
    show();
}

void TranslFrm::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    setTwWidth(BrdRect, twWidth(this));
    setTwHeight(BrdRect, twHeight(this));
}

}  // namespace quill
