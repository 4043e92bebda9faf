#include "platform/ui/FontFit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "platform/ui/Controls.h"

namespace quill {
namespace {

// A combo box's text field at `size`, as its style lays it out.
QRect comboField(const QComboBox* combo, QSize size) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.rect = QRect(QPoint(0, 0), size);
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
}

// The height a wrapped (or one-line) caption takes at `width`, and whether
// its widest word fits there.
QSize captionSize(const QFontMetrics& fm, const QString& text, int flags, int width) {
    return fm.boundingRect(QRect(0, 0, width, 1 << 20), flags, text).size();
}

double labelGrowth(const Label* label, QSize designed) {
    const QString text = label->text();
    if (text.isEmpty() || label->shrinksToFit())
        return 0;
    const QFontMetrics fm(label->font());
    const double w = designed.width(), h = designed.height();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
    // The least factor at which the caption, laid out at the grown width,
    // fits the grown height; searched upwards from what one line needs.
    double s = std::max(double(fm.height()) / h, 0.05);
    for (int i = 0; i < 400; ++i) {
        const QSize need = captionSize(fm, text, flags, int(w * s));
        if (need.width() <= w * s && need.height() <= h * s)
            break;
        s *= 1.02;
    }
    return s;
}

}  // namespace

double growthToFit(const QWidget* control, QSize designed) {
    if (designed.width() <= 0 || designed.height() <= 0)
        return 0;
    const double w = designed.width(), h = designed.height();
    const QFontMetrics fm(control->font());
    if (const auto* label = qobject_cast<const Label*>(control))
        return labelGrowth(label, designed);
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->minimumSizeHint().height() / h;  // the toolkit's least height for its line
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        const QRect field = comboField(combo, designed);
        int widest = fm.horizontalAdvance(combo->currentText());
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
        const double across = (widest + 4 + (w - field.width())) / w;
        const double down = (fm.height() + (h - field.height())) / h;
        return std::max(across, down);
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(control)) {
        // Two whole rows of the list's font at least.
        return (2 * (fm.height() + 2) + 2 * view->frameWidth()) / h;
    }
    return 0;
}

}  // namespace quill
