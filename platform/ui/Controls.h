#pragma once
// The controls of the designed windows, with the events the handlers expect:
// setting a value from code raises its change event at once, before the
// setting code goes on; a disabled label raises no click; a list box raises
// Click when its selection moves by mouse, keyboard or code, and raises
// GotFocus after the event that gave it the focus has been handled (so a
// click or a selection made in the same handler is already in place).

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <vector>

namespace quill {

class FileSystem;

/// Visual Basic key codes of the keys the handlers look at.
enum VbKey { kVbKeyReturn = 13, kVbKeyUp = 38, kVbKeyDown = 40 };
int vbKeyCode(int qtKey);

/// A label; click is never raised while disabled.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption, QWidget* parent);

    /// A one-line caption that always shows whole: where it is wider (or
    /// higher) than the label in the label's font, it is drawn in the
    /// largest smaller size of that font that fits.  For number boxes.
    void setShrinkToFit(bool on);
    bool shrinksToFit() const { return shrinkToFit_; }
    /// The font the caption is drawn in (the label's own font when it fits).
    QFont shownFont() const;

    /// A value under its heading ("Всего:" over "1 234"): a screen reader
    /// reads the heading's caption with the value ("Всего: 1 234").
    void setNamedBy(QLabel* heading) { namedBy_ = heading; }
    QLabel* namedBy() const { return namedBy_; }

    /// Makes the label work as a button from the keyboard too: Tab gives it
    /// the focus (a click does not take it), Enter and Space press it, a
    /// dotted frame in its text colour shows the focus, and a screen reader
    /// sees a button.  `shortcut` is the window's key for it, if any (for the
    /// reader; the window binds the key itself).
    void setKeyboardButton(const QString& shortcut = QString());
    bool isKeyboardButton() const { return keyboardButton_; }
    QString shortcutText() const { return shortcut_; }
    /// Raises clicked() unless the label is disabled.
    void press();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool shrinkToFit_ = false;
    bool keyboardButton_ = false;
    QString shortcut_;
    QPointer<QLabel> namedBy_;
};

/// A rectangle shape or a line: decoration only, never takes the mouse.
class Shape : public QFrame {
    Q_OBJECT
public:
    Shape(QWidget* parent, quint32 borderColor, int borderWidth = 1, bool filled = false, quint32 fillColor = 0);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor border_;
    int borderWidth_;
    bool filled_;
    QColor fill_;
};

/// A single-line text box.  Text set from code puts the caret at 0 and
/// raises changed(); so does every edit by the user.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent);
    /// Sets the text; raises changed() when it differs.
    void setTextFromCode(const QString& text);
    /// The caret position (the start of a selection).
    int selStart() const;
    void setSelStart(int position);
signals:
    void changed();
    void keyUp(int vbKeyCode);

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
};

/// Draws the scroll bars of `area` with a handle that stands out from its
/// track (3:1 at least), whatever background the area has; the rest of
/// each bar is drawn as the style draws it.
void keepScrollHandleVisible(QAbstractScrollArea* area);

/// A multi-line text box (the popup's), read-only for the user.
class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT
public:
    MultiLineBox(QWidget* parent, bool verticalScrollBar);
};

/// Where an item of a list with a count column is drawn: the word on the
/// left (elided where the room ends), the count on the right, always whole
/// (in a smaller size of the list's font where even the count alone would
/// not fit the item).
struct CountColumnLayout {
    QString word;
    QString count;
    QRect textRect;  // the item's text area (right of its check box)
    QRect wordRect;
    QRect countRect;
    QFont countFont;
};

/// The events both list boxes turn into their own, whatever holds their
/// rows: Space on the row that Tab made current without selecting it is a
/// click on it (as a move to another row is: each list connects its own
/// current-row change), and so is a press on the row already current; a
/// double click on a row, a key release and the focus arriving are raised
/// too, the last once the event that moved the focus has finished.  Taking
/// the focus may make the first row current: that is no click.  `Derived`
/// has the signals and `currentRow()` and `rowSelected(row)`.
template <class Derived, class View>
class ClickingList : public View {
public:
    using View::View;
    /// How the list last took the focus (by Tab, by a click, from code).
    Qt::FocusReason lastFocusReason() const { return focusReason_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

    /// True while the list changes itself: no Click, no check event.
    bool quiet_ = false;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
};

/// A list box, optionally with check boxes.
class ListBox : public ClickingList<ListBox, QListWidget> {
    Q_OBJECT
public:
    ListBox(QWidget* parent, bool checkBoxes = false);

    void addItemAt(const QString& text, int position = -1);
    /// Removes an item without raising Click.
    void removeItemAt(int index);
    QString listText(int index) const;
    /// The text of the selected item, "" when none is selected.
    QString currentText() const;
    int listCount() const { return count(); }
    /// With check boxes: the check mark; otherwise whether it is selected.
    bool isSelected(int index) const;
    void setSelected(int index, bool on);
    /// Removes the selection and the current item without raising Click.
    void deselectAll();

    /// Shows item texts of the form "word<spaces><Tab>count" as two
    /// columns, the count right-aligned and never cut (the item texts are
    /// not changed).
    void setCountColumn(bool on);
    /// How the item at `index` is laid out in the count column mode.
    CountColumnLayout countColumnLayout(int index) const;
    /// Whether row `row` is highlighted (the check mark aside).
    bool rowSelected(int row) const;

signals:
    /// The clicked item (by mouse, keyboard or code), as the click left it:
    /// handlers read the row from here, not from a selection that a mouse
    /// press has not made yet.
    void listClick(int row);
    void listDblClick();
    void keyUp(int vbKeyCode);
    void gotFocus();
    void itemCheck(int index);

private:
    bool checkBoxes_;
};

/// Where a LongListBox reads the rows it shows by number: a text is made
/// only when the list needs it, so a million rows hold no million strings.
/// Read on the user-interface thread only.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual qsizetype size() const = 0;
    virtual QString text(qsizetype index) const = 0;
};

class LongListModel;

/// A list box for lists of any length (the word list of a large text): a
/// view over a small model whose rows are numbers of a RowSource's rows or
/// texts added one by one, each with its check mark.  The same rows, events
/// and count column as ListBox; filling it with a million rows takes a few
/// milliseconds and no widget item.
class LongListBox : public ClickingList<LongListBox, QListView> {
    Q_OBJECT
public:
    LongListBox(QWidget* parent, bool checkBoxes = false);
    ~LongListBox() override;

    /// Shows every row of `source` in its order, unchecked, in place of
    /// what the list held.  Raises no Click and no check event.
    void setSource(std::shared_ptr<const RowSource> source);
    /// The same with the rows `rows` of `source`, in that order.
    void setSource(std::shared_ptr<const RowSource> source, std::vector<qint32> rows);
    /// The source row shown at `index`; -1 for a row added as text.
    qint64 sourceRow(int index) const;

    void addItemAt(const QString& text, int position = -1);
    /// Removes an item without raising Click.
    void removeItemAt(int index);
    /// Empties the list (and forgets its source).
    void clear();
    QString listText(int index) const;
    /// The text of the selected item, "" when none is selected.
    QString currentText() const;
    int listCount() const;
    int count() const { return listCount(); }
    /// With check boxes: the check mark; otherwise whether it is selected.
    bool isSelected(int index) const;
    void setSelected(int index, bool on);
    /// Removes the selection and the current item without raising Click.
    void deselectAll();
    int currentRow() const;
    /// Makes `row` current and selected; raises Click as a move does.
    void setCurrentRow(int row);
    /// Where the item at `index` is drawn, in the viewport's coordinates.
    QRect rowRect(int index) const;

    /// As ListBox::setCountColumn.
    void setCountColumn(bool on);
    CountColumnLayout countColumnLayout(int index) const;
    /// Whether row `row` is highlighted (the check mark aside).
    bool rowSelected(int row) const;

signals:
    void listClick(int row);
    void listDblClick();
    void keyUp(int vbKeyCode);
    void gotFocus();
    void itemCheck(int index);

private:
    LongListModel* model_;
    bool checkBoxes_;
};

/// A combo box with an editable text that takes what is typed exactly as
/// typed: it adds nothing to its list and completes nothing.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent);
    QString text() const { return currentText(); }
    void setText(const QString& t) { setEditText(t); }
};

}  // namespace quill
