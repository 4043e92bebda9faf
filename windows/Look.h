#pragma once
// The designed colours and fonts that the windows of the program share.

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace quill::look {

constexpr quint32 kWindowBack = 0x009CABA5u;  // the windows' background
constexpr quint32 kEntryBack = 0x00DFF8F9u;   // entry boxes and lists
constexpr quint32 kBand = 0x004F5B56u;        // the dark band and frames
constexpr quint32 kRule = 0x00404040u;        // the rule above the band, number frames
constexpr quint32 kWhite = 0x00FFFFFFu;
constexpr quint32 kTooltipBack = 0x80000018u;  // the system's tooltip background

/// A font asked for by name; the system's fonts stand in where it is missing.
inline QFont designedFont(const char* family, double points, bool bold = false) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

/// The caption colour of a disabled button: plainly greyed, yet legible on
/// the button's face.
inline QColor disabledCaption() { return QColor(0x4a, 0x4a, 0x4a); }

/// Gives a button that starts disabled a legible disabled caption.
inline void keepDisabledCaptionLegible(QWidget* button) {
    QPalette p = button->palette();
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledCaption());
    button->setPalette(p);
}

}  // namespace quill::look
