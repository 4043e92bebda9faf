#pragma once
// Positions and sizes in twips (15 to a pixel) on Qt widgets, and the
// Visual-Basic-style colours of the designed windows.
//
// A value set in twips reads back exactly while the widget stays at the pixel
// it was put on, so arithmetic such as "the caller's Left + Width + 20" keeps
// the designed twips instead of drifting by pixel rounding.

#include <QColor>

class QWidget;

namespace quill {

constexpr int kTwipsPerPixel = 15;

/// Twips to whole pixels, halves away from zero.
int twToPx(double twips);

/// For a top-level window: its frame's left, top, outer width and height.
/// For a control: its place in the parent.
int twLeft(const QWidget* w);
int twTop(const QWidget* w);
int twWidth(const QWidget* w);
int twHeight(const QWidget* w);
void setTwLeft(QWidget* w, int twips);
void setTwTop(QWidget* w, int twips);
void setTwWidth(QWidget* w, int twips);
void setTwHeight(QWidget* w, int twips);
/// A control's designed place and size.
void placeTw(QWidget* w, int left, int top, int width, int height);

/// A colour written as &H00BBGGRR&, or a system colour &H800000nn& (the
/// tooltip background &H80000018& and the few others the windows use).
QColor vbColor(quint32 value);

/// Sets a widget's background colour (auto-filled).  Its text keeps the
/// colour it has where that reads on the new background, and is otherwise
/// made black or white, whichever reads better: a light box under a dark
/// desktop palette does not take the palette's light text.
void setBackColor(QWidget* w, quint32 vb);
/// Sets a widget's text colour.
void setForeColor(QWidget* w, quint32 vb);

/// The contrast ratio of two colours, from 1 (the same) to 21 (black on
/// white), by their relative luminance.
double contrastRatio(const QColor& a, const QColor& b);

/// Font size in points of a widget.
void setFontSize(QWidget* w, double points);
double fontSize(const QWidget* w);

}  // namespace quill
