/*
 * Builds the program's own controls on Qt widgets, each raising a small set of signals (clicked,
 * changed, keyUp, listClick, listDblClick, itemCheck, gotFocus), with key codes translated by
 * vbKeyCode. ListBox wraps a QListWidget, and LongListBox wraps a QListView over LongListModel,
 * whose rows point into a shared RowSource or at texts added one by one. Both lists derive from
 * ClickingList, which turns key, mouse and focus events into those signals. A quiet_ flag, set
 * around changes made by code and restored afterwards, keeps the change-driven signals from
 * firing. CountColumnDelegate lays a "word<Tab>count" item out as two columns, and
 * VisibleHandleStyle repaints scroll-bar handles in a contrasting grey.
 */
#include "platform/ui/Controls.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>

#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"

namespace quill {

// Maps a Qt key to the number that keyUp carries; any key not listed, letters and digits aside,
// gives 0.
int vbKeyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kVbKeyReturn;
        case Qt::Key_Up:
            return kVbKeyUp;
        case Qt::Key_Down:
            return kVbKeyDown;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Space:
            return 32;
        default:
            if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
                return qtKey;  // 65..90, as the toolkit numbers letter keys
            // Digits also pass through as Qt numbers them: Qt::Key_0 is 48.
            if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
                return qtKey;
            return 0;
    }
}

// ------------------------------------------------------------------- Label

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // Registers the accessible views (only the first call does anything), so a keyboard-button or
    // headed label is read through its own view.
    installAccessibleViews();
    // Wraps by default; setShrinkToFit turns wrapping off for its one-line drawing.
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // Only a left release still inside the label clicks, so pressing and dragging off it cancels;
    // a disabled label never clicks.
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        emit clicked();
}

// After this the label presses on Return, Enter or Space, paintEvent draws it as plain text with a
// dotted focus frame, and its accessible view reads it as a button with shortcut as its key
// binding.
void Label::setKeyboardButton(const QString& shortcut) {
    keyboardButton_ = true;
    shortcut_ = shortcut;
    // Tab only: a mouse click leaves the focus where the user is typing.
    setFocusPolicy(Qt::TabFocus);
}

// Shared by the keyboard and by the accessible press action; a disabled label ignores both.
void Label::press() {
    if (isEnabled())
        emit clicked();
}

void Label::keyPressEvent(QKeyEvent* e) {
    const bool pressKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    // Only bare keys count: the keypad modifier is masked out so keypad Enter works, while
    // Ctrl+Enter or Shift+Space go on to QLabel.
    if (keyboardButton_ && pressKey && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        // Repeats are still accepted, so holding the key presses once and the repeats do not reach
        // the parent.
        if (!e->isAutoRepeat())
            press();
        return;
    }
    QLabel::keyPressEvent(e);
}

void Label::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    // Repaints so the dotted focus frame drawn in paintEvent follows the focus; focusOutEvent does
    // the same.
    update();
}

void Label::focusOutEvent(QFocusEvent* e) {
    QLabel::focusOutEvent(e);
    update();
}

void Label::setShrinkToFit(bool on) {
    // Shrinking draws a single line, so wrapping is turned off; turning shrinking off again leaves
    // wrapping off.
    shrinkToFit_ = on;
    if (on)
        setWordWrap(false);
    update();
}

namespace {

// The largest size of `font`, not above its own, in which `text` fits `room`.
QFont fittingFont(QFont font, const QString& text, const QSize& room) {
    const auto fits = [&](const QFont& f) {
        const QFontMetrics fm(f);
        return fm.horizontalAdvance(text) <= room.width() && fm.height() <= qMax(room.height(), fm.ascent());
    };
    // Empty text, or a font that already fits, is returned as it is, so the font never grows.
    if (text.isEmpty() || fits(font))
        return font;
    // A font sized in pixels reports no point size, and the search then starts at 8 points. It
    // steps down a quarter point at a time: a 10-point font whose text needs 9.4 points ends at
    // 9.25. When nothing above 1 point fits, the loop stops at 1 point.
    double size = font.pointSizeF() > 0 ? font.pointSizeF() : 8.0;
    while (size > 1.0) {
        size -= 0.25;
        font.setPointSizeF(size);
        if (fits(font))
            break;
    }
    return font;
}

}  // namespace

// Fitted afresh on each call from the current text and contents rectangle, so a resize or new text
// is picked up at the next paint.
QFont Label::shownFont() const {
    if (!shrinkToFit_)
        return font();
    return fittingFont(font(), text(), contentsRect().size());
}

void Label::paintEvent(QPaintEvent* e) {
    if (keyboardButton_ && !shrinkToFit_) {
        // A label that can take the focus would be laid out by the toolkit
        // as a text document, a pixel off its designed place: it is drawn as
        // a label that cannot.
        QPainter p(this);
        QStyleOption opt;
        opt.initFrom(this);
        const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextForceLeftToRight;
        // With enabled false, the style draws the text in the palette's disabled colours.
        style()->drawItemText(&p, contentsRect(), flags, opt.palette, isEnabled(), text(), foregroundRole());
    } else if (!shrinkToFit_) {
        QLabel::paintEvent(e);
    } else {
        QPainter p(this);
        p.setFont(shownFont());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
    }
    if (keyboardButton_ && hasFocus()) {
        // The focus: a dotted frame just inside the label, in its text colour,
        // as the designed windows' buttons show it.
        QPainter p(this);
        QPen pen(palette().color(QPalette::Active, foregroundRole()));
        pen.setStyle(Qt::DotLine);
        pen.setWidth(1);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Keeps the one-pixel pen inside the widget: on a 100×20 label the frame covers (1,1) to
        // (98,18), leaving a pixel of background all round.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

// ------------------------------------------------------------------- Shape

Shape::Shape(QWidget* parent, quint32 borderColor, int borderWidth, bool filled, quint32 fillColor)
    : QFrame(parent),
      border_(vbColor(borderColor)),
      borderWidth_(borderWidth),
      filled_(filled),
      fill_(vbColor(fillColor)) {
    // Clicks pass through to what lies beneath, and the shape is marked as decoration so screen
    // readers pass over it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    installAccessibleViews();
    markDecoration(this);
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (filled_)
        p.fillRect(rect(), fill_);
    if (borderWidth_ > 0) {
        QPen pen(border_);
        pen.setWidth(borderWidth_);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen straddles the rectangle's edge, so the rectangle is inset by half the width, and
        // a stroked rectangle is rectangle.size() plus the pen width. With width 3 on a 50×30
        // shape, half is 1 and the rectangle runs (1,1) to (47,27); the stroke then covers exactly
        // 0..49 by 0..29.
        const int half = borderWidth_ / 2;
        // A shape no thicker than its border would draw overlapping strokes, so it is filled solid
        // instead.
        if (height() <= borderWidth_ || width() <= borderWidth_)
            p.fillRect(rect(), border_);  // a line
        else
            p.drawRect(
                rect().adjusted(half, half, -half - (borderWidth_ % 2 ? 1 : 0), -half - (borderWidth_ % 2 ? 1 : 0)));
    }
}

// ----------------------------------------------------------------- TextBox

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    // changed follows only the user's edits here; text set by code raises it through
    // setTextFromCode.
    connect(this, &QLineEdit::textEdited, this, [this] { emit changed(); });
}

void TextBox::setTextFromCode(const QString& text) {
    // The same text returns without a signal. Otherwise QLineEdit's own signals are blocked while
    // the text is set and the caret moved to the start, and changed is then emitted once.
    if (text == QLineEdit::text())
        return;
    const bool was = blockSignals(true);
    setText(text);
    setCursorPosition(0);
    blockSignals(was);
    emit changed();
}

int TextBox::selStart() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::setSelStart(int position) {
    // Clamped to the text: -5 puts the caret at 0, and 99 on a 4-character text puts it at 4.
    setCursorPosition(qBound(0, position, int(text().size())));
}

void TextBox::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if (!e->isAutoRepeat())  // one key up per press, however long it is held
        emit keyUp(vbKeyCode(e->key()));
}

// ------------------------------------------------------------ MultiLineBox

// ------------------------------------------------------------- Scroll bars

namespace {

// The style of our scroll bars: the track and the arrows as the program's
// style draws them, the handle drawn over them from a grey that stands out
// from the track.  (The styles draw both from one colour, so that on the
// light boxes the handle all but disappeared.)
class VisibleHandleStyle : public QProxyStyle {
public:
    // Draws a scroll bar in two passes: everything but the handle in the style's own colours, then
    // the handle alone with its Button colour replaced by the grey. Other controls, and options
    // that are not slider options, go straight to the base style.
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (cc != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(cc, opt, p, w);
            return;
        }
        QStyleOptionSlider rest = *bar;
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(cc, &rest, p, w);
        if (!(bar->subControls & SC_ScrollBarSlider))
            return;
        QStyleOptionSlider handle = *bar;
        handle.subControls = SC_ScrollBarSlider;
        // Only a hover or press highlight on the handle is carried into the handle's pass.
        handle.activeSubControls &= SC_ScrollBarSlider;
        const QColor track = bar->palette.color(QPalette::Button);
        // A dark handle on a light track, a light one on a dark track.
        const QColor grey = contrastRatio(track, Qt::black) > contrastRatio(track, Qt::white)
                                ? QColor(0x60, 0x60, 0x60)
                                : QColor(0xb8, 0xb8, 0xb8);
        handle.palette.setColor(QPalette::Button, grey);
        QProxyStyle::drawComplexControl(cc, &handle, p, w);
    }
};

}  // namespace

void keepScrollHandleVisible(QAbstractScrollArea* area) {
    static QStyle* const style = new VisibleHandleStyle;  // shared, lives as long as the program
    // Set on the bars themselves, so the rest of the area keeps the application's style.
    area->verticalScrollBar()->setStyle(style);
    area->horizontalScrollBar()->setStyle(style);
}

MultiLineBox::MultiLineBox(QWidget* parent, bool verticalScrollBar) : QPlainTextEdit(parent) {
    setReadOnly(true);
    keepScrollHandleVisible(this);
    setFrameShape(QFrame::NoFrame);
    // The vertical bar is either always shown or never, and text can be selected but not edited.
    setVerticalScrollBarPolicy(verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);  // read-only: Tab goes on to the next control
}

// ----------------------------------------------------------------- ListBox

namespace {

// Draws "word<spaces><Tab>count" items as a word column and a count column.
class CountColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Fills a copy of the option for this index, so the caller's option is left as it was. The
    // text is split at its last Tab; with no Tab, the whole trimmed text is the word and the count
    // is empty. For example, "cats   \t12 — cats, cat" gives the word "cats — cats, cat" and the
    // count "12".
    CountColumnLayout layout(QStyleOptionViewItem opt, const QModelIndex& index) const {
        initStyleOption(&opt, index);
        CountColumnLayout l;
        const QString text = opt.text;
        const qsizetype tab = text.lastIndexOf(QLatin1Char('\t'));
        l.word = tab < 0 ? text.trimmed() : text.left(tab).trimmed();
        l.count = tab < 0 ? QString() : text.mid(tab + 1).trimmed();
        // What follows the number (the forms of a grouped row, "— cats, cat")
        // belongs with the word, so the count column holds the number alone.
        qsizetype digits = 0;
        while (digits < l.count.size() && l.count.at(digits).isDigit())
            ++digits;
        // A count with no leading digit stays whole, and one that is all digits is left as it is.
        if (digits > 0 && digits < l.count.size()) {
            l.word += QLatin1Char(' ') + l.count.mid(digits).trimmed();
            l.count.truncate(digits);
        }
        const QWidget* w = opt.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        l.textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        // The text margin the style keeps inside the text area.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        QRect room = l.textRect.adjusted(margin, 0, -margin, 0);
        // Never past the visible right edge, however wide the item is laid out.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            room.setRight(qMin(room.right(), view->viewport()->rect().right() - margin));
        // The count shrinks to fit the room rather than being cut off; the word then gets what is
        // left.
        l.countFont = fittingFont(opt.font, l.count, QSize(room.width(), room.height()));
        const int countWidth = QFontMetrics(l.countFont).horizontalAdvance(l.count);
        // Right-aligned in the room: with room.right() at 199 and a count 20 pixels wide, the
        // count takes x 180 to 199.
        l.countRect = QRect(room.right() + 1 - countWidth, room.top(), countWidth, room.height());
        const int gap = l.count.isEmpty() ? 0 : QFontMetrics(opt.font).horizontalAdvance(QLatin1Char(' '));
        // A space's width separates the columns when there is a count, and the word's width never
        // goes below 0.
        l.wordRect = QRect(room.left(), room.top(), qMax(0, l.countRect.left() - gap - room.left()), room.height());
        return l;
    }

    // As wide as the list shows, never wider: the count column stands at
    // the visible right edge, with no sideways scrolling.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
            s.setWidth(qMin(s.width(), view->viewport()->width()));
        return s;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // layout fills its own copy of the option, so option is passed to it unchanged.
        const CountColumnLayout l = layout(option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();  // background, selection and check box as usual
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        // The palette group follows the item's state, so a list in an inactive window draws with
        // the inactive colours.
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
        painter->save();
        painter->setPen(opt.palette.color(
            group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        // Only the word is elided; the count was already fitted by shrinking its font.
        const QString word = QFontMetrics(opt.font).elidedText(l.word, Qt::ElideRight, l.wordRect.width());
        painter->drawText(l.wordRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, word);
        painter->setFont(l.countFont);
        painter->drawText(l.countRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, l.count);
        painter->restore();
    }
};

}  // namespace

// ------------------------------------------------------------ ClickingList

template <class Derived, class View>
void ClickingList<Derived, View>::keyPressEvent(QKeyEvent* e) {
    // A key that selects the current row without moving it raises listClick for that row. Keys
    // that move the row are reported by each list's current-row handler instead.
    const int before = self().currentRow();
    const bool wasSelected = self().rowSelected(before);
    View::keyPressEvent(e);
    if (!quiet_ && before >= 0 && self().currentRow() == before && !wasSelected && self().rowSelected(before))
        emit self().listClick(before);
}

template <class Derived, class View>
void ClickingList<Derived, View>::keyReleaseEvent(QKeyEvent* e) {
    View::keyReleaseEvent(e);
    // Auto-repeat releases are dropped, so a held key gives one keyUp.
    if (!e->isAutoRepeat())
        emit self().keyUp(vbKeyCode(e->key()));
}

template <class Derived, class View>
void ClickingList<Derived, View>::focusInEvent(QFocusEvent* e) {
    // The reason is kept before the base handler runs, and quiet_ is held during the handler, so a
    // current row set by the focus change raises no listClick.
    focusReason_ = e->reason();
    const bool was = quiet_;
    quiet_ = true;
    View::focusInEvent(e);
    quiet_ = was;
    // Delivered after the handler or the mouse press that moved the focus
    // here has finished, so the selection it made is already in place.
    QTimer::singleShot(0, this, [this] { emit self().gotFocus(); });
}

template <class Derived, class View>
void ClickingList<Derived, View>::mousePressEvent(QMouseEvent* e) {
    // A left press on the row that was already current raises listClick, because no current-row
    // change will report it; a press on another row is reported through that change.
    const int before = self().currentRow();
    View::mousePressEvent(e);
    const QModelIndex at = this->indexAt(e->position().toPoint());
    if (at.isValid() && at.row() == before && e->button() == Qt::LeftButton)
        emit self().listClick(before);
}

template <class Derived, class View>
void ClickingList<Derived, View>::mouseDoubleClickEvent(QMouseEvent* e) {
    View::mouseDoubleClickEvent(e);
    // Only a double click on a row counts, not one on the empty space below the rows.
    if (e->button() == Qt::LeftButton && this->indexAt(e->position().toPoint()).isValid())
        emit self().listDblClick();
}

// The template's members are defined in this file, so the two list types it serves are
// instantiated here.
template class ClickingList<ListBox, QListWidget>;
template class ClickingList<LongListBox, QListView>;

ListBox::ListBox(QWidget* parent, bool checkBoxes) : ClickingList(parent), checkBoxes_(checkBoxes) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    showFocusOutline(this);
    keepScrollHandleVisible(this);
    // A change of current row raises listClick with the new row. Row -1 (no current row) and
    // changes made while quiet_ is set raise nothing.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!quiet_ && row >= 0)
            emit listClick(row);
    });
    if (checkBoxes_) {
        // Check marks changed while quiet_ is set raise no itemCheck.
        connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            if (!quiet_)
                emit itemCheck(row(item));
        });
    }
}

void ListBox::addItemAt(const QString& text, int position) {
    // Quiet throughout, so an insertion that shifts the current row raises no listClick. A
    // position outside 0 to count-1 appends.
    const bool was = quiet_;
    quiet_ = true;
    auto* item = new QListWidgetItem(text);
    if (checkBoxes_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (position < 0 || position >= count())
        addItem(item);
    else
        insertItem(position, item);
    quiet_ = was;
}

void ListBox::removeItemAt(int index) {
    const bool was = quiet_;
    quiet_ = true;
    // takeItem hands the item over to the caller, so it is deleted here; an index with no item
    // gives a null pointer, and deleting that does nothing.
    delete takeItem(index);
    quiet_ = was;
}

QString ListBox::listText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

QString ListBox::currentText() const {
    const QListWidgetItem* it = currentItem();
    // A current item that is not selected reads as empty text.
    return (it && it->isSelected()) ? it->text() : QString();
}

bool ListBox::rowSelected(int row) const {
    const QListWidgetItem* it = item(row);
    return it && it->isSelected();
}

bool ListBox::isSelected(int index) const {
    const QListWidgetItem* it = item(index);
    if (!it)
        return false;
    // With check boxes, selected means checked; otherwise it means highlighted.
    return checkBoxes_ ? it->checkState() == Qt::Checked : it->isSelected();
}

void ListBox::setSelected(int index, bool on) {
    QListWidgetItem* it = item(index);
    if (!it)
        return;
    if (checkBoxes_) {
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    } else if (on) {
        setCurrentRow(index);  // raises Click
        it->setSelected(true);
    } else {
        it->setSelected(false);
    }
}

void ListBox::deselectAll() {
    // Both the selection and the current row are dropped under quiet_, so no listClick follows.
    const bool was = quiet_;
    quiet_ = true;
    clearSelection();
    setCurrentRow(-1);
    quiet_ = was;
}

void ListBox::setCountColumn(bool on) {
    // The delegate is parented to the list. With the count column, sideways scrolling is turned
    // off so the count stays at the visible right edge.
    setItemDelegate(on ? new CountColumnDelegate(this) : new QStyledItemDelegate(this));
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

CountColumnLayout ListBox::countColumnLayout(int index) const {
    // Builds the option the view would give the row and asks the delegate for its layout; without
    // the count column, an empty layout is returned.
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualItemRect(item(index));
    const QModelIndex mi = model()->index(index, 0);
    if (auto* d = dynamic_cast<CountColumnDelegate*>(itemDelegate()))
        return d->layout(opt, mi);
    return {};
}

// ------------------------------------------------------------- LongListBox

// The rows of a LongListBox: a number of the source's row, or a text added
// one by one, with its check mark.
class LongListModel : public QAbstractListModel {
public:
    struct Row {
        // For example, ref 5 shows source row 5, ref -1 shows texts[0], and ref -3 shows texts[2].
        qint32 ref;  // >= 0: the source's row; otherwise texts[-ref - 1]
        bool checked;
    };

    LongListModel(bool checkBoxes, QObject* parent) : QAbstractListModel(parent), checkBoxes_(checkBoxes) {}

    // A flat list: a valid parent has no rows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }

    QString text(int row) const {
        if (row < 0 || std::size_t(row) >= rows.size())
            return {};
        const Row& r = rows[std::size_t(row)];
        // A source row with no source set reads as empty.
        if (r.ref >= 0)
            return source ? source->text(r.ref) : QString();
        return texts[std::size_t(-(qint64(r.ref) + 1))];
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || std::size_t(index.row()) >= rows.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
            return text(index.row());
        if (role == Qt::CheckStateRole && checkBoxes_)
            return rows[std::size_t(index.row())].checked ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (checkBoxes_)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Only check-state changes on a check-box list are taken; any other role, list or row
        // gives false.
        if (role != Qt::CheckStateRole || !checkBoxes_ || !index.isValid() || std::size_t(index.row()) >= rows.size())
            return false;
        const bool on = value.toInt() == Qt::Checked;
        Row& r = rows[std::size_t(index.row())];
        if (r.checked != on) {  // as an item: no change, no event
            r.checked = on;
            emit dataChanged(index, index, {Qt::CheckStateRole});
        }
        return true;
    }

    // A single model reset swaps the source and the rows together and drops the added texts with
    // the old rows.
    void reset(std::shared_ptr<const RowSource> newSource, std::vector<Row> newRows) {
        beginResetModel();
        source = std::move(newSource);
        rows = std::move(newRows);
        texts.clear();
        endResetModel();
    }

    void insert(int position, const QString& t) {
        beginInsertRows({}, position, position);
        texts.push_back(t);
        // The row refers to its text by its 1-based place negated, whatever position the row
        // takes: the third text added gets ref -3.
        rows.insert(rows.begin() + position, Row{qint32(-qint64(texts.size())), false});
        endInsertRows();
    }

    void remove(int row) {
        beginRemoveRows({}, row, row);
        // The text stays in texts, so the refs of the other added rows keep pointing at their own
        // texts.
        rows.erase(rows.begin() + row);
        endRemoveRows();
    }

    // Public, so LongListBox reads rows and refs directly.
    std::shared_ptr<const RowSource> source;
    std::vector<Row> rows;
    std::vector<QString> texts;

private:
    bool checkBoxes_;
};

LongListBox::LongListBox(QWidget* parent, bool checkBoxes)
    : ClickingList(parent), model_(new LongListModel(checkBoxes, this)), checkBoxes_(checkBoxes) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);  // a million rows are laid out without asking each one
    showFocusOutline(this);
    keepScrollHandleVisible(this);
    // The selection model's current-row signal raises listClick for a new valid row unless quiet_
    // is set.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!quiet_ && current.isValid())
            emit listClick(current.row());
    });
    if (checkBoxes_) {
        // setData emits this. setSelected on a check-box list does not set quiet_, so checks made
        // through it raise itemCheck too.
        connect(model_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex&, const QList<int>& roles) {
                    if (!quiet_ && roles.contains(Qt::CheckStateRole))
                        emit itemCheck(topLeft.row());
                });
    }
}

LongListBox::~LongListBox() = default;

void LongListBox::setSource(std::shared_ptr<const RowSource> source) {
    // A null source gives an empty list; otherwise row i shows source row i, with nothing checked.
    std::vector<LongListModel::Row> shown(std::size_t(source ? source->size() : 0));
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i] = {qint32(i), false};
    const bool was = quiet_;
    quiet_ = true;
    model_->reset(std::move(source), std::move(shown));
    quiet_ = was;
}

void LongListBox::setSource(std::shared_ptr<const RowSource> source, std::vector<qint32> rows) {
    // Shows just the given source rows in the given order: {7, 2} shows source row 7 and then 2.
    std::vector<LongListModel::Row> shown(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        shown[i] = {rows[i], false};
    const bool was = quiet_;
    quiet_ = true;
    model_->reset(std::move(source), std::move(shown));
    quiet_ = was;
}

qint64 LongListBox::sourceRow(int index) const {
    // -1 for an index outside the list or for a row added as text.
    if (index < 0 || index >= listCount())
        return -1;
    const qint32 ref = model_->rows[std::size_t(index)].ref;
    return ref >= 0 ? ref : -1;
}

void LongListBox::addItemAt(const QString& text, int position) {
    const bool was = quiet_;
    quiet_ = true;
    // A position outside the list appends.
    model_->insert(position < 0 || position >= listCount() ? listCount() : position, text);
    quiet_ = was;
}

void LongListBox::removeItemAt(int index) {
    if (index < 0 || index >= listCount())
        return;
    const bool was = quiet_;
    quiet_ = true;
    model_->remove(index);
    quiet_ = was;
}

void LongListBox::clear() {
    // An empty source with no rows, which also drops the added texts.
    setSource(nullptr, {});
}

QString LongListBox::listText(int index) const {
    return model_->text(index);
}

int LongListBox::listCount() const {
    return model_->rowCount();
}

bool LongListBox::rowSelected(int row) const {
    // A negative row, -1 for no current row included, reads as unselected.
    return row >= 0 && selectionModel()->isSelected(model_->index(row, 0));
}

QString LongListBox::currentText() const {
    const int row = currentRow();
    return rowSelected(row) ? listText(row) : QString();
}

bool LongListBox::isSelected(int index) const {
    if (index < 0 || index >= listCount())
        return false;
    return checkBoxes_ ? model_->rows[std::size_t(index)].checked : rowSelected(index);
}

void LongListBox::setSelected(int index, bool on) {
    if (index < 0 || index >= listCount())
        return;
    const QModelIndex mi = model_->index(index, 0);
    if (checkBoxes_) {
        // Goes through setData, so dataChanged and itemCheck follow as for a click on the box.
        model_->setData(mi, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    } else if (on) {
        setCurrentRow(index);  // raises Click
        selectionModel()->select(mi, QItemSelectionModel::Select);
    } else {
        selectionModel()->select(mi, QItemSelectionModel::Deselect);
    }
}

void LongListBox::deselectAll() {
    const bool was = quiet_;
    quiet_ = true;
    clearSelection();
    // NoUpdate drops the current row without touching the selection just cleared.
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    quiet_ = was;
}

int LongListBox::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void LongListBox::setCurrentRow(int row) {
    // Any row out of range, -1 included, leaves no current row.
    if (row < 0 || row >= listCount())
        setCurrentIndex(QModelIndex());
    else
        setCurrentIndex(model_->index(row, 0));
}

QRect LongListBox::rowRect(int index) const {
    return visualRect(model_->index(index, 0));
}

void LongListBox::setCountColumn(bool on) {
    setItemDelegate(on ? new CountColumnDelegate(this) : new QStyledItemDelegate(this));
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

CountColumnLayout LongListBox::countColumnLayout(int index) const {
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = rowRect(index);
    if (auto* d = dynamic_cast<CountColumnDelegate*>(itemDelegate()))
        return d->layout(opt, model_->index(index, 0));
    return {};
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    // The text field takes typing, and NoInsert keeps typed text out of the item list.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // No completion: "1" stays "1" and "оба" stays "оба" (the list still
    // offers its items).
    setCompleter(nullptr);
}

}  // namespace quill
