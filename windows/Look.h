#pragma once
// The designed colours and fonts that the windows of the program share.

#include <QFont>
#include <QPalette>
#include <QWidget>

#include "platform/ui/Palette.h"

namespace quill::look {

// The colours are the palette both programs share.
using palette::kBand;         // the dark band and frames
using palette::kEntryBack;    // entry boxes and lists
using palette::kRule;         // the rule above the band, number frames
using palette::kTooltipBack;  // the system's tooltip background
using palette::kWhite;
using palette::kWindowBack;  // the windows' background

/// A font asked for by name; the system's fonts stand in where it is missing.
inline QFont designedFont(const char* family, double points, bool bold = false) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

/// The caption colour of a disabled button: plainly greyed, yet legible on
/// the button's face.
inline QColor disabledCaption() {
    return QColor(0x4a, 0x4a, 0x4a);
}

/// Gives a button that starts disabled a legible disabled caption.
inline void keepDisabledCaptionLegible(QWidget* button) {
    QPalette p = button->palette();
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledCaption());
    button->setPalette(p);
}

}  // namespace quill::look
