#pragma once
// Keyboard and screen-reader checks on a whole window: a walk with Tab alone
// from the focused control, the controls a user works (which the walk must
// reach), and their accessible texts.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include "platform/ui/Controls.h"

namespace quill::test {

/// Activates `window` and presses Tab on its focused control until the
/// focus comes round again (or stops moving); returns the controls that
/// held the focus, in order, starting with the one focused at first.
inline QList<QWidget*> tabWalk(QWidget* window, int maxSteps = 60) {
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    QList<QWidget*> seen;
    if (!window->focusWidget())
        QTest::keyClick(window, Qt::Key_Tab);
    for (int i = 0; i < maxSteps; ++i) {
        QWidget* w = window->focusWidget();
        if (!w || seen.contains(w))
            break;
        seen.append(w);
        QTest::keyClick(w, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return seen;
}

/// Whether a widget is a control the user works (as opposed to text,
/// decoration or a part of another control).
inline bool worksAsControl(const QWidget* w) {
    for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up))
            return false;  // a part of a combo box (its line edit, its drop-down list)
    if (const auto* label = qobject_cast<const Label*>(w))
        return label->isKeyboardButton() ||
               (label->testAttribute(Qt::WA_SetCursor) && label->cursor().shape() == Qt::PointingHandCursor);
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

/// The controls of `window` a user can see and use now: shown, enabled, on
/// the window's area and not covered by the control above them.
inline QList<QWidget*> usableControls(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!worksAsControl(w) || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().intersects(r))
            continue;  // placed off the window on purpose (a key's button)
        QWidget* top = window->childAt(r.center());
        while (top && top != window && !worksAsControl(top))
            top = top->parentWidget();
        if (top && top != window && top != w && !w->isAncestorOf(top) && !top->isAncestorOf(w))
            continue;  // lies under another control
        out.append(w);
    }
    return out;
}

/// Every control of `window` (shown or not) that lacks a Russian accessible
/// name or description, by object name.
inline QStringList unnamedControls(QWidget* window) {
    static const QRegularExpression cyrillic(QStringLiteral("[А-яЁё]"));
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!worksAsControl(w))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        const QString name = a ? a->text(QAccessible::Name) : QString();
        if (name.trimmed().isEmpty() || w->accessibleName().isEmpty() || !w->accessibleDescription().contains(cyrillic))
            out.append(w->objectName());
    }
    return out;
}

}  // namespace quill::test
