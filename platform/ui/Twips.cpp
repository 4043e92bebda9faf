/*
 * Converts between twips and pixels and remembers each twip value set on a widget as a dynamic
 * property. A read returns that property while the widget still sits on the pixel it produced, and
 * otherwise falls back to pixels times 15. Writes store the property first and then move or
 * resize, taking the window frame off for top-level widgets. The same file turns Visual-Basic
 * colour values into QColors and sets palettes, replacing text colours that would not read on a
 * new background. Font sizes are kept as a property too, so the requested size is what reads back.
 */
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quill {
namespace {

enum class Axis { Left, Top, Width, Height };

// These names are the property keys shared by read, write and placeTw; a mismatch would make
// stored twips unreadable.
const char* propName(Axis a) {
    switch (a) {
        case Axis::Left:
            return "quillTwLeft";
        case Axis::Top:
            return "quillTwTop";
        case Axis::Width:
            return "quillTwWidth";
        case Axis::Height:
            return "quillTwHeight";
    }
    return "";
}

int pixels(const QWidget* w, Axis a) {
    // A window is measured with its frame, so its twips are outer sizes; a control is measured
    // inside its parent.
    const QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
    switch (a) {
        case Axis::Left:
            return r.x();
        case Axis::Top:
            return r.y();
        case Axis::Width:
            return r.width();
        case Axis::Height:
            return r.height();
    }
    return 0;
}

// The stored twips, if the widget is still on the pixel they gave.
int read(const QWidget* w, Axis a) {
    // Example: setTwLeft(w, 1000) puts w at 67 pixels (66.67 rounded); while it stays at 67 this
    // returns 1000, and once moved to 70 it returns 1050.
    const int px = pixels(w, a);
    const QVariant v = w->property(propName(a));
    if (v.isValid() && twToPx(v.toInt()) == px)
        return v.toInt();
    return px * kTwipsPerPixel;
}

// Frame thickness of a top-level window (0 off screen and before it is shown).
QSize frameExtra(const QWidget* w) {
    if (!w->isWindow())
        return {0, 0};
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return {f.width() - g.width(), f.height() - g.height()};
}

// Twips for a window's width or height are outer, while resize sets the inner size, so the frame
// thickness is taken off and the result clamped at 0.
void write(QWidget* w, Axis a, int twips) {
    w->setProperty(propName(a), twips);
    const int px = twToPx(twips);
    switch (a) {
        case Axis::Left:
            w->move(px, w->isWindow() ? w->frameGeometry().y() : w->y());
            break;
        case Axis::Top:
            w->move(w->isWindow() ? w->frameGeometry().x() : w->x(), px);
            break;
        case Axis::Width: {
            const int inner = std::max(0, px - frameExtra(w).width());
            // A fixed-width widget is refixed, since resize() cannot go past its minimum and
            // maximum.
            if (w->minimumWidth() == w->maximumWidth())
                w->setFixedWidth(inner);
            else
                w->resize(inner, w->height());
            break;
        }
        case Axis::Height: {
            const int inner = std::max(0, px - frameExtra(w).height());
            if (w->minimumHeight() == w->maximumHeight())
                w->setFixedHeight(inner);
            else
                w->resize(w->width(), inner);
            break;
        }
    }
}

}  // namespace

int twToPx(double twips) {
    // For example 22 twips (1.47) give 1 pixel and 23 twips (1.53) give 2.
    return int(std::lround(twips / kTwipsPerPixel));
}

int twLeft(const QWidget* w) {
    return read(w, Axis::Left);
}
int twTop(const QWidget* w) {
    return read(w, Axis::Top);
}
int twWidth(const QWidget* w) {
    return read(w, Axis::Width);
}
int twHeight(const QWidget* w) {
    return read(w, Axis::Height);
}
void setTwLeft(QWidget* w, int twips) {
    write(w, Axis::Left, twips);
}
void setTwTop(QWidget* w, int twips) {
    write(w, Axis::Top, twips);
}
void setTwWidth(QWidget* w, int twips) {
    write(w, Axis::Width, twips);
}
void setTwHeight(QWidget* w, int twips) {
    write(w, Axis::Height, twips);
}

// Sets the geometry with no frame adjustment, which fits controls, and stores all four values so
// each reads back exactly.
void placeTw(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twToPx(left), twToPx(top), twToPx(width), twToPx(height));
    w->setProperty(propName(Axis::Left), left);
    w->setProperty(propName(Axis::Top), top);
    w->setProperty(propName(Axis::Width), width);
    w->setProperty(propName(Axis::Height), height);
}

QColor vbColor(quint32 value) {
    // With the high bit set the low byte chooses a palette role; any byte not listed gives the
    // Window colour.
    if (value & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFFu) {
            case 0x18:
                return pal.color(QPalette::ToolTipBase);  // tooltip background
            case 0x17:
                return pal.color(QPalette::ToolTipText);
            case 0x05:
                return pal.color(QPalette::Base);  // window background
            case 0x08:
                return pal.color(QPalette::Text);  // window text
            case 0x0F:
                return pal.color(QPalette::Button);  // button face
            case 0x12:
                return pal.color(QPalette::ButtonText);
            default:
                return pal.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte: 0x00123456 gives red 0x56, green 0x34, blue 0x12.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

namespace {

double relativeLuminance(const QColor& c) {
    // Each channel is linearised from its gamma-encoded value before weighting, with green
    // weighted most and blue least.
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// Text that reads on `back` in the active and inactive window: the colour
// already there where it does (4.5:1), else black or white.
void keepTextLegible(QPalette& pal, const QColor& back) {
    constexpr double kReadable = 4.5;
    const QColor black(Qt::black), white(Qt::white);
    // The fallback is whichever of black and white contrasts more with this background; only the
    // Active and Inactive groups are adjusted, the Disabled one keeps its colours.
    const QColor fallback = contrastRatio(black, back) >= contrastRatio(white, back) ? black : white;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            if (contrastRatio(pal.color(g, r), back) < kReadable)
                pal.setColor(g, r, fallback);
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Symmetric in its arguments; black against white gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void setBackColor(QWidget* w, quint32 vb) {
    QPalette pal = w->palette();
    const QColor c = vbColor(vb);
    // Window, Base and Button all take the colour, so frames, entry boxes and buttons share it;
    // auto-fill makes a plain widget paint its Window colour, and the property keeps the value as
    // given.
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Button, c);
    keepTextLegible(pal, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->setProperty("quillBackColor", vb);
}

// Unlike setBackColor, nothing here checks that the new text reads on the background.
void setForeColor(QWidget* w, quint32 vb) {
    QPalette pal = w->palette();
    const QColor c = vbColor(vb);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

void setFontSize(QWidget* w, double points) {
    QFont f = w->font();
    // A size the toolkit cannot show (0) falls back to its smallest size.
    f.setPointSizeF(points > 0 ? points : 1.0);
    w->setFont(f);
    // The property keeps the requested points, so fontSize returns 0 after a 0 was set although
    // the font shows at 1.
    w->setProperty("quillFontSize", points);
}

double fontSize(const QWidget* w) {
    const QVariant v = w->property("quillFontSize");
    return v.isValid() ? v.toDouble() : w->font().pointSizeF();
}

}  // namespace quill
