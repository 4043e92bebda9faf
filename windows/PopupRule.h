#pragma once
// Where and how high the popup stands beside the window that asked for it.

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace quill {

class TranslFrm;

enum class PopupVariant {
    MainWindow,  // h rounded; scrolling box 10000, popup 10300
    WordList,    // h kept with its fraction; scrolling box 11500, popup 11700
};

struct PopupLayout {
    bool scroll = false;     // the scrolling box shows the text
    double boxHeight = 0;    // twips
    double popupHeight = 0;  // twips
};

/// h = 250 + 2.8 x length; above 10000 the scrolling box is used.
PopupLayout translationLayout(PopupVariant variant, qsizetype length);

/// The rule's layout made to fit: a plain box at least `neededBoxTw` high
/// (the laid-out text), and where the popup would be higher than `roomTw`
/// (the screen's height; 0 for no limit), the scrolling box in a popup
/// that fits.
PopupLayout fitTranslationLayout(PopupLayout rule, int neededBoxTw, int roomTw);

/// Pixels that `box` needs to show its whole text at its width without
/// scrolling (word-wrapped as the box wraps it).
int textHeightPx(const QPlainTextEdit* box);

/// Shows `text` in `popup` 20 twips right of `caller`, top edges level; the
/// box is as high as the rule says and as the text needs, and the popup
/// stays on the screen: near the bottom it moves up, and only a text
/// higher than the screen scrolls.  The popup then follows `caller`.
void showTranslation(TranslFrm* popup, QWidget* caller, const QString& text, PopupVariant variant);

/// Places the popup's Left and Top beside `caller`: to its right, or to its
/// left where the screen has no room on the right; top edges level, or
/// higher where the popup would pass the screen's bottom.
void placeBeside(TranslFrm* popup, const QWidget* caller);

}  // namespace quill
