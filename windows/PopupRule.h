#pragma once
// Where and how high the popup stands beside the window that asked for it.

#include <QString>

class QWidget;

namespace quill {

class TranslFrm;

enum class PopupVariant {
    MainWindow,  // h rounded; scrolling box 10000, popup 10300
    WordList,    // h kept with its fraction; scrolling box 11500, popup 11700
};

struct PopupLayout {
    bool scroll = false;       // the scrolling box shows the text
    double boxHeight = 0;      // twips
    double popupHeight = 0;    // twips
};

/// h = 250 + 2.8 x length; above 10000 the scrolling box is used.
PopupLayout translationLayout(PopupVariant variant, qsizetype length);

/// Shows `text` in `popup` 20 twips right of `caller`, top edges level.
void showTranslation(TranslFrm* popup, const QWidget* caller, const QString& text, PopupVariant variant);

/// Places the popup's Left and Top beside `caller`.
void placeBeside(TranslFrm* popup, const QWidget* caller);

}  // namespace quill
