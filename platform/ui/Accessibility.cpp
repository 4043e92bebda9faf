#include "platform/ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>

#include "platform/ui/Controls.h"

namespace quill {

void describeControls(std::initializer_list<ControlText> texts) {
    for (const ControlText& t : texts) {
        t.control->setAccessibleName(t.name);
        t.control->setAccessibleDescription(t.description);
    }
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
