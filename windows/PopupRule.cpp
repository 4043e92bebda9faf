#include "PopupRule.h"

#include "TranslFrm.h"
#include "Twips.h"

#include <cmath>

namespace quill {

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
    setTwLeft(popup, twLeft(caller) + twWidth(caller) + 20);
    setTwTop(popup, twTop(caller));
}

void showTranslation(TranslFrm* popup, const QWidget* caller, const QString& text, PopupVariant variant) {
    const PopupLayout l = translationLayout(variant, text.size());
    placeBeside(popup, caller);
    if (l.scroll) {
        // The plain box beneath keeps whatever an earlier display gave it.
        popup->TransTxtScroll->setPlainText(text);
        setTwHeight(popup->TransTxtScroll, int(std::lround(l.boxHeight)));
        popup->TransTxtScroll->show();
    } else {
        popup->TransTxtScroll->hide();
        popup->TransTxtNoScroll->setPlainText(text);
        setTwHeight(popup->TransTxtNoScroll, int(std::lround(l.boxHeight)));
        popup->TransTxtNoScroll->show();
    }
    setTwHeight(popup, int(std::lround(l.popupHeight)));
    popup->show();
}

}  // namespace quill
