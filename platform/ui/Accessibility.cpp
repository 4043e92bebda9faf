#include "platform/ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <utility>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quill {

void describeControls(std::initializer_list<ControlText> texts) {
    for (const ControlText& t : texts) {
        t.control->setAccessibleName(t.name);
        t.control->setAccessibleDescription(t.description);
        if (auto* combo = qobject_cast<QComboBox*>(t.control); combo && combo->lineEdit()) {
            combo->lineEdit()->setAccessibleName(t.name);
            combo->lineEdit()->setAccessibleDescription(t.description);
        }
    }
}

namespace {

std::function<void(QWidget*, const QString&)>& announcementSink() {
    static std::function<void(QWidget*, const QString&)> sink;
    return sink;
}

}  // namespace

void setAnnouncementSink(std::function<void(QWidget*, const QString&)> sink) {
    announcementSink() = std::move(sink);
}

void announce(QWidget* window, const QString& text) {
    // The window reads as an alert whose description is the new text; the
    // reader speaks an alert that shows or changes.
    window->setAccessibleDescription(text);
    QAccessibleEvent changed(window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(window, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    if (announcementSink())
        announcementSink()(window, text);
}

void setTabChain(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void markDecoration(QWidget* w) {
    w->setProperty("quillDecoration", true);
}

bool isDecoration(const QWidget* w) {
    return w->property("quillDecoration").toBool();
}

namespace {

// A frame drawn over a control while it has the focus; it never takes the
// mouse and paints nothing else.
class FocusOutline : public QWidget {
public:
    explicit FocusOutline(QWidget* control) : QWidget(control), control_(control) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        markDecoration(this);
        setGeometry(control->rect());
        control->installEventFilter(this);
        hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == control_) {
            switch (e->type()) {
                case QEvent::FocusIn:
                case QEvent::FocusOut:
                case QEvent::Resize:
                case QEvent::WindowActivate:
                case QEvent::WindowDeactivate:
                    setGeometry(control_->rect());
                    setVisible(control_->hasFocus());
                    raise();
                    break;
                default:
                    break;
            }
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Active, QPalette::Highlight));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QWidget* control_;
};

// A label that works as a button: a button with a press action to the
// screen reader, named by its accessible name or else its caption.
class LabelButtonView : public QAccessibleWidget {
public:
    explicit LabelButtonView(Label* label) : QAccessibleWidget(label, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = label()->text().trimmed();
        if (t == QAccessible::Accelerator && s.isEmpty())
            s = label()->shortcutText();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction())
            label()->press();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction() && !label()->shortcutText().isEmpty())
            return {label()->shortcutText()};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    Label* label() const { return static_cast<Label*>(widget()); }
};

// A window: a frame, a dialog for a tool window with a title bar, an alert
// for a borderless popup beside another window.  Named by its accessible
// name, or else by its title without the spaces around it.
class FormView : public QAccessibleWidget {
public:
    explicit FormView(QWidget* w) : QAccessibleWidget(w, roleOf(w)) {}

    static QAccessible::Role roleOf(const QWidget* w) {
        const Qt::WindowFlags flags = w->windowFlags();
        if (flags & Qt::FramelessWindowHint)
            return QAccessible::AlertMessage;
        if ((flags & Qt::WindowType_Mask) == Qt::Tool)
            return QAccessible::Dialog;
        return QAccessible::Window;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? widget()->windowTitle().trimmed() : name;
        }
        return QAccessibleWidget::text(t);
    }
};

// A value under its heading: read as the heading's caption and the value.
class NamedValueView : public QAccessibleWidget {
public:
    explicit NamedValueView(Label* value) : QAccessibleWidget(value, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const auto* value = static_cast<const Label*>(widget());
        const QString heading = value->namedBy() ? value->namedBy()->text().trimmed() : QString();
        return (heading + QLatin1Char(' ') + value->text().trimmed()).trimmed();
    }
};

// A combo box with an editable text, named by its accessible name (the
// label beside it) rather than by the value it holds; the value is its text.
class ComboView : public QAccessibleWidget {
public:
    explicit ComboView(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// Decoration: a graphic with no text, invisible to the reader.
class DecorationView : public QAccessibleWidget {
public:
    explicit DecorationView(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

QAccessibleInterface* viewFor(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !className.startsWith(QLatin1String("quill::")))
        return nullptr;
    if (isDecoration(w))
        return new DecorationView(w);
    if (auto* label = qobject_cast<Label*>(w); label && label->isKeyboardButton())
        return new LabelButtonView(label);
    if (auto* label = qobject_cast<Label*>(w); label && label->namedBy())
        return new NamedValueView(label);
    if (qobject_cast<Form*>(w) && w->isWindow())
        return new FormView(w);
    if (auto* combo = qobject_cast<ComboBox*>(w))
        return new ComboView(combo);
    return nullptr;
}

}  // namespace

void showFocusOutline(QWidget* control) {
    new FocusOutline(control);
}

void installAccessibleViews() {
    static const bool installed = [] {
        QAccessible::installFactory(&viewFor);
        return true;
    }();
    (void)installed;
}

}  // namespace quill
