#include "windows/TranslFrm.h"

#include <QEvent>
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "platform/Speech.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"
#include "windows/Look.h"
#include "windows/PopupRule.h"

namespace quill {

using look::kTooltipBack;

namespace {
// The speak control: a small square in the top right corner.
constexpr int kSpeakSizeTw = 300;
constexpr int kSpeakMarginTw = 60;
}  // namespace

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

    // The speak control sits in the top right corner, above the text.
    SpeakBtn = new QToolButton(this);
    SpeakBtn->setObjectName(QStringLiteral("SpeakBtn"));
    SpeakBtn->setText(QStringLiteral("\u266A"));
    SpeakBtn->setAutoRaise(true);
    SpeakBtn->setFocusPolicy(Qt::NoFocus);
    SpeakBtn->setCursor(Qt::PointingHandCursor);
    setBackColor(SpeakBtn, kTooltipBack);
    placeTw(SpeakBtn, 5775 - kSpeakMarginTw - kSpeakSizeTw, 120, kSpeakSizeTw, kSpeakSizeTw);
    SpeakBtn->hide();

    // Stacking: the scrolling box lies above the plain one.
    TransTxtScroll->raise();
    BrdRect->raise();
    SpeakBtn->raise();

    connect(CnclBtn, &QPushButton::clicked, this, &TranslFrm::CnclBtn_Click);
    connect(SpeakBtn, &QToolButton::clicked, this, &TranslFrm::speakHeadword);
    // Ctrl+P while the popup has the keyboard (F6); the windows beside it
    // have their own.
    auto* speak = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(speak, &QShortcut::activated, this, &TranslFrm::speakHeadword);
    CnclBtn->setFocusPolicy(Qt::NoFocus);  // never seen, so never focused: Esc presses it
    describeControls({
        {TransTxtScroll, QStringLiteral("Перевод"), QStringLiteral("Текст перевода с прокруткой; Esc закрывает окно")},
        {TransTxtNoScroll, QStringLiteral("Перевод"), QStringLiteral("Текст перевода; Esc закрывает окно")},
        {CnclBtn, QStringLiteral("Закрыть"), QStringLiteral("Закрывает окно перевода (Esc)")},
        {SpeakBtn, QStringLiteral("Произнести"), QStringLiteral("Произносит слово по-английски (Ctrl+P)")},
    });
    updateSpeakBtn();
    setTwWidth(BrdRect, twWidth(this));
    setTwHeight(BrdRect, twHeight(this));
}

void TranslFrm::showTranslation(QWidget* caller, const QString& text, PopupVariant variant) {
    SpeakBtn->show();
    quill::showTranslation(this, caller, text, variant);
}

void TranslFrm::setSpeech(Speech* speech) {
    speech_ = speech;
    updateSpeakBtn();
}

void TranslFrm::setHeadword(const QString& word) {
    headword_ = word;
    updateSpeakBtn();
}

namespace {
bool hasLatinLetter(const QString& word) {
    for (QChar c : word)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return true;
    return false;
}
}  // namespace

void TranslFrm::updateSpeakBtn() {
    QString why;
    if (!speech_)
        why = NoSpeech().unavailableReason();
    else if (!speech_->available())
        why = speech_->unavailableReason();
    else if (!hasLatinLetter(headword_))
        why = QStringLiteral("Произносятся только английские слова");
    SpeakBtn->setEnabled(why.isEmpty());
    SpeakBtn->setToolTip(why.isEmpty() ? QStringLiteral("Произнести слово (Ctrl+P)") : why);
}

void TranslFrm::speakHeadword() {
    if (!SpeakBtn->isEnabled() || !speech_)
        return;
    speech_->say(headword_);
    updateSpeakBtn();  // an engine that failed now says why
}

void TranslFrm::showInformation(QWidget* caller, const QString& text) {
    SpeakBtn->hide();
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
    setTwLeft(SpeakBtn, twWidth(this) - kSpeakMarginTw - kSpeakSizeTw);
}

}  // namespace quill
