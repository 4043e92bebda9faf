#pragma once
// Keyboard and screen-reader support shared by the windows of both programs:
// the accessible name and description of each control, the order in which
// Tab walks a window, and the accessible view of our own controls (a label
// that works as a button reads as a button; decoration is left out).

#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace quill {

/// The screen-reader texts of one control.
struct ControlText {
    QWidget* control;
    QString name;
    QString description;
};

/// Gives each control its accessible name and description (an editable
/// combo box's text field too, where the keyboard focus stands).
void describeControls(std::initializer_list<ControlText> texts);

/// Tells a screen reader that `text` has appeared in `window`, a window
/// that does not have the keyboard (the translation beside the entry box).
void announce(QWidget* window, const QString& text);
/// Where announcements go besides the screen reader (for tests); an empty
/// function for none.
void setAnnouncementSink(std::function<void(QWidget*, const QString&)> sink);

/// Tab moves through `controls` in this order (Shift+Tab back); a control
/// that is hidden or disabled at the time is passed over by the toolkit.
void setTabChain(std::initializer_list<QWidget*> controls);

/// Marks a widget as decoration: screen readers pass over it.
void markDecoration(QWidget* w);
bool isDecoration(const QWidget* w);

/// Outlines `control` in the highlight colour while it has the focus, as the
/// toolkit outlines a text box (for lists, whose own focus mark is faint).
void showFocusOutline(QWidget* control);

/// Installs the accessible views of our own controls (once per program;
/// the controls call it themselves).
void installAccessibleViews();

}  // namespace quill
