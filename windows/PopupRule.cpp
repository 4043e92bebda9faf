#include "windows/PopupRule.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"
#include "windows/TranslFrm.h"

namespace quill {
namespace {

// The smallest text box a popup squeezed against the screen's bottom keeps.
constexpr int kMinBoxTw = 1200;
// Border between the text box and the popup's bottom edge (popup = box + 300).
constexpr int kPopupExtraTw = 300;

// The screen area a window beside `caller` must stay in.
QRect screenArea(const QWidget* caller) {
    const QScreen* screen = caller->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

int textHeightPx(const QPlainTextEdit* box) {
    // As the plain text layout does it: each block word-wrapped at the
    // box's width less the document margins, line heights added up.
    const QTextDocument* doc = box->document();
    const qreal margin = doc->documentMargin();
    int width = box->width() - 2 * box->frameWidth();
    if (box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    const qreal lineWidth = qMax<qreal>(1, width - 2 * margin);
    qreal height = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextLayout tl(b.text(), doc->defaultFont());
        tl.setTextOption(doc->defaultTextOption());
        tl.beginLayout();
        qreal blockHeight = 0;
        for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            blockHeight += line.height();
            if (line.leading() < 0)
                blockHeight += std::ceil(line.leading());
        }
        tl.endLayout();
        height += std::ceil(blockHeight);
    }
    return int(std::ceil(height + 2 * margin)) + 1;
}

PopupLayout translationLayout(PopupVariant variant, qsizetype length) {
    double h = 250.0 + 2.8 * double(length);
    if (variant == PopupVariant::MainWindow)
        h = std::nearbyint(h);
    PopupLayout l;
    if (h > 10000.0) {
        l.scroll = true;
        l.boxHeight = variant == PopupVariant::MainWindow ? 10000 : 11500;
        l.popupHeight = variant == PopupVariant::MainWindow ? 10300 : 11700;
    } else {
        l.boxHeight = h;
        l.popupHeight = h + 300.0;
    }
    return l;
}

void placeBeside(TranslFrm* popup, const QWidget* caller) {
    int left = twLeft(caller) + twWidth(caller) + 20;
    // Kept on the screen: where the right side has no room, the popup goes
    // to the left of the caller, and failing that against the screen's edge.
    const QRect area = screenArea(caller);
    const int width = twWidth(popup);
    if (area.isValid() && left + width > (area.right() + 1) * kTwipsPerPixel) {
        left = twLeft(caller) - 20 - width;
        if (left < area.left() * kTwipsPerPixel)
            left = qMax(area.left(), area.right() + 1 - twToPx(width)) * kTwipsPerPixel;
    }
    setTwLeft(popup, left);
    int top = twTop(caller);
    // Near the screen's bottom the popup moves up, whole, rather than shrink.
    if (area.isValid() && twToPx(top) + popup->height() > area.bottom() + 1)
        top = qMax(area.top(), area.bottom() + 1 - popup->height()) * kTwipsPerPixel;
    setTwTop(popup, top);
}

PopupLayout fitTranslationLayout(PopupLayout l, int neededBoxTw, int roomTw) {
    // Never lower than the rule says, and high enough for the laid-out text.
    if (!l.scroll && neededBoxTw > l.boxHeight) {
        l.boxHeight = neededBoxTw;
        l.popupHeight = neededBoxTw + kPopupExtraTw;
    }
    // Where the popup would pass the screen's bottom, it scrolls instead.
    if (roomTw > 0 && l.popupHeight > roomTw) {
        l.scroll = true;
        l.boxHeight = qMax(kMinBoxTw, roomTw - kPopupExtraTw);
        l.popupHeight = l.boxHeight + kPopupExtraTw;
    }
    return l;
}

void showTranslation(TranslFrm* popup, QWidget* caller, const QString& text, PopupVariant variant) {
    // A popup widened for a large text keeps to the room beside the caller
    // (the wider side), so that it does not cover the caller.
    const QRect area = screenArea(caller);
    int width = popup->preferredWidthTw();
    if (area.isValid() && width > TranslFrm::kDesignedWidthTw) {
        const int right = (area.right() + 1) * kTwipsPerPixel - (twLeft(caller) + twWidth(caller) + 20);
        const int left = twLeft(caller) - 20 - area.left() * kTwipsPerPixel;
        width = qMax(int(TranslFrm::kDesignedWidthTw), qMin(width, qMax(right, left)));
    }
    popup->setWidthTw(width);
    PopupLayout l = translationLayout(variant, text.size());
    int neededTw = 0;
    if (!l.scroll) {
        popup->TransTxtNoScroll->setPlainText(text);
        neededTw = textHeightPx(popup->TransTxtNoScroll) * kTwipsPerPixel;
    }
    // Only a popup higher than the whole screen scrolls; a lower one moves up.
    const int roomTw = area.isValid() ? area.height() * kTwipsPerPixel : 0;
    const PopupLayout fitted = fitTranslationLayout(l, neededTw, roomTw);
    if (fitted.scroll) {
        // The plain box beneath keeps whatever an earlier display gave it.
        if (!l.scroll)
            popup->TransTxtNoScroll->hide();
        popup->TransTxtScroll->setPlainText(text);
        setTwHeight(popup->TransTxtScroll, int(std::lround(fitted.boxHeight)));
        popup->TransTxtScroll->show();
    } else {
        popup->TransTxtScroll->hide();
        setTwHeight(popup->TransTxtNoScroll, int(std::lround(fitted.boxHeight)));
        popup->TransTxtNoScroll->show();
    }
    setTwHeight(popup, int(std::lround(fitted.popupHeight)));
    placeBeside(popup, caller);
    popup->follow(caller);
    popup->show();
    announce(popup, text);
}

}  // namespace quill
