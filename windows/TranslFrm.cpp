#include "windows/TranslFrm.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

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

    connect(CnclBtn, &QPushButton::clicked, this, &TranslFrm::CnclBtn_Click);
    CnclBtn->setFocusPolicy(Qt::NoFocus);  // never seen, so never focused: Esc presses it
    describeControls({
        {TransTxtScroll, QStringLiteral("Перевод"), QStringLiteral("Текст перевода с прокруткой; Esc закрывает окно")},
        {TransTxtNoScroll, QStringLiteral("Перевод"), QStringLiteral("Текст перевода; Esc закрывает окно")},
        {CnclBtn, QStringLiteral("Закрыть"), QStringLiteral("Закрывает окно перевода (Esc)")},
    });
    setTwWidth(BrdRect, twWidth(this));
    setTwHeight(BrdRect, twHeight(this));
}

void TranslFrm::showTranslation(QWidget* caller, const QString& text, PopupVariant variant) {
    quill::showTranslation(this, caller, text, variant);
}

void TranslFrm::showInformation(QWidget* caller, const QString& text) {
    setTwWidth(this, 5775);
    setBackColor(this, kTooltipBack);
    TransTxtNoScroll->setPlainText(text);
    TransTxtNoScroll->show();
    setTwWidth(TransTxtNoScroll, 5500);
    setTwHeight(TransTxtNoScroll, 3200);
    setTwHeight(this, 3400);
    placeBeside(this, caller);
    follow(caller);
    show();
}

void TranslFrm::setTextSize(double points) {
    constexpr double kDesignedPoints = 8.25, kDesignedSize = 8;
    const double shown = points > 0 ? kDesignedPoints * points / kDesignedSize : kDesignedPoints;
    QFont f = font();
    f.setPointSizeF(shown);
    setFont(f);
    // Wider with a larger text: the designed width at the designed size.
    preferredWidthTw_ = int(std::lround(kDesignedWidthTw * std::max(1.0, shown / kDesignedPoints)));
    setWidthTw(preferredWidthTw_);
}

void TranslFrm::setWidthTw(int width) {
    if (width == twWidth(this))
        return;
    setTwWidth(this, width);
    for (MultiLineBox* box : {TransTxtScroll, TransTxtNoScroll})
        setTwWidth(box, width - 240);
}

void TranslFrm::follow(QWidget* caller) {
    if (caller_ == caller)
        return;
    if (caller_)
        caller_->removeEventFilter(this);
    caller_ = caller;
    if (caller_)
        caller_->installEventFilter(this);
}

void TranslFrm::enterText() {
    MultiLineBox* box = TransTxtScroll->isVisible() ? TransTxtScroll : TransTxtNoScroll;
    if (!isVisible() || !box->isVisible())
        return;
    raise();
    activateWindow();
    box->setFocus(Qt::ShortcutFocusReason);
}

void TranslFrm::CnclBtn_Click() {
    const bool hadKeyboard = isActiveWindow();
    hide();
    if (hadKeyboard && caller_) {
        caller_->activateWindow();
        emit keyboardReturned(caller_);
    }
}

bool TranslFrm::eventFilter(QObject* watched, QEvent* e) {
    // The window beside moved: the popup goes along.
    if (caller_ && watched == caller_.data() && (e->type() == QEvent::Move || e->type() == QEvent::Resize) &&
        isVisible())
        placeBeside(this, caller_);
    return Form::eventFilter(watched, e);
}

void TranslFrm::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    setTwWidth(BrdRect, twWidth(this));
    setTwHeight(BrdRect, twHeight(this));
}

}  // namespace quill
