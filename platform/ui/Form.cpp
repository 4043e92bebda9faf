/*
 * Builds a top-level window from a border style and a size in twips, then lays keyboard, close and
 * growth behaviour over it. The constructor turns the border into window flags and a fixed,
 * minimum or plain size. growBy records every child's geometry on its first call and scales from
 * that record each time, so repeated growths do not pile up rounding. growToFit measures the
 * listed controls through growthToFit against those recorded rects and hands the result to growBy.
 * keyPressEvent maps Esc and Enter onto the buttons given to setCancelButton and setDefaultButton.
 */
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <cmath>

#include "platform/ui/Accessibility.h"
#include "platform/ui/FontFit.h"
#include "platform/ui/Twips.h"

namespace quill {

Form::Form(FormBorder border, int clientWidthTw, int clientHeightTw, QWidget* parent) : QWidget(parent) {
    Qt::WindowFlags flags = Qt::Window;
    switch (border) {
        case FormBorder::FixedSingle:
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                     Qt::MSWindowsFixedSizeDialogHint;
            break;
        case FormBorder::FixedTool:
            // Assigned rather than OR-ed, so the window type becomes Qt::Tool instead of
            // Qt::Window; the same holds for None below.
            flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                    Qt::MSWindowsFixedSizeDialogHint;
            break;
        case FormBorder::None:
            flags = Qt::Tool | Qt::FramelessWindowHint;
            break;
        case FormBorder::Sizable:
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
            break;
    }
    setWindowFlags(flags);
    installAccessibleViews();  // a frame or a dialog to a screen reader
    // A user's close deletes the form, which nulls any QPointer to it; a WindowRef then builds it
    // again. The next line keeps that close from ending the application.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    if (border == FormBorder::None) {
        resize(twToPx(clientWidthTw), twToPx(clientHeightTw));
    } else if (border == FormBorder::Sizable) {
        resize(twToPx(clientWidthTw), twToPx(clientHeightTw));
        setMinimumSize(twToPx(clientWidthTw), twToPx(clientHeightTw));
    } else {
        setFixedSize(twToPx(clientWidthTw), twToPx(clientHeightTw));
    }
}

void Form::setCancelButton(QAbstractButton* button) {
    cancel_ = button;
}
void Form::setDefaultButton(QAbstractButton* button) {
    default_ = button;
}

void Form::showForm() {
    show();
    raise();
    activateWindow();
}

void Form::showLateControls() {
    // Only direct children are checked; a control on which show() or hide() was already called has
    // WA_WState_ExplicitShowHide set, so one hidden on purpose stays hidden.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o);
            w && !w->isWindow() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            w->show();
}

QRect Form::designedRect(const QWidget* control) const {
    for (const Designed& d : designed_)
        if (d.control == control)
            return d.rect;
    // Before the first growth designed_ is empty, and the current geometry is then still the
    // designed one.
    return control->geometry();
}

void Form::growBy(double scale) {
    if (scale == growth_)
        return;
    if (designed_.empty()) {
        // The first growth: what is there now is the designed window.
        designedSize_ = size();
        // Only children present at the first growth are recorded; later ones are never rescaled.
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
                designed_.push_back({w, w->geometry()});
    }
    growth_ = scale;
    auto grown = [scale](int v) { return int(std::lround(v * scale)); };
    for (const Designed& d : designed_)
        if (d.control)
            d.control->setGeometry(grown(d.rect.x()), grown(d.rect.y()), grown(d.rect.width()), grown(d.rect.height()));
    const QSize size(grown(designedSize_.width()), grown(designedSize_.height()));
    // A fixed window stays fixed at the new size; a sizable one gets the new minimum and grows
    // only if it is smaller, so a larger size the user chose is kept.
    if (minimumSize() == maximumSize()) {
        setFixedSize(size);
    } else {
        setMinimumSize(size);
        resize(this->size().expandedTo(size));
    }
}

void Form::growToFit(std::initializer_list<QWidget*> sized) {
    // Starting at 1 keeps the window from shrinking below its design; the 0 that growthToFit
    // returns for a control needing no room loses every max.
    double scale = 1.0;
    for (QWidget* w : sized)
        scale = std::max(scale, growthToFit(w, designedRect(w).size()));
    // In hundredths, so that a measure a hair above 1 changes nothing.
    growBy(scale > 1.005 ? std::ceil(scale * 100.0) / 100.0 : 1.0);
}

void Form::stackInDesignedOrder(const QList<QPair<QWidget*, const char*>>& controls) {
    // Walks the list backwards: each raise() puts a control on top, so the first listed is raised
    // last and ends uppermost.
    for (qsizetype i = controls.size() - 1; i >= 0; --i) {
        controls[i].first->setObjectName(QString::fromLatin1(controls[i].second));
        controls[i].first->raise();
    }
}

void Form::closeEvent(QCloseEvent* event) {
    // The programs never close a window from code (they hide it), so a close
    // is always the user's close box.
    event->accept();
    onUnload();
}

void Form::keyPressEvent(QKeyEvent* event) {
    // Keys that no control took reach the form: Esc and Enter press its buttons.
    if (event->key() == Qt::Key_Escape && cancel_ && cancel_->isEnabled()) {
        cancel_->click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the button that has the focus, as Space does, and
        // otherwise the window's default button.
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        // A hidden focused button gives way to default_; the target still has to be enabled and
        // visible.
        QAbstractButton* target = focused && focused->isVisible() ? focused : default_;
        if (target && target->isEnabled() && target->isVisible()) {
            target->click();
            return;
        }
    }
    // Any key not used here goes to QWidget, which passes it on to the parent.
    QWidget::keyPressEvent(event);
}

}  // namespace quill
