#pragma once
// A designed window: fixed inner size in twips, caption, background colour,
// a cancel button pressed by Esc and a default button pressed by Enter, and
// an unload hook for the close box.  A form closed by the user is deleted, so
// its WindowRef creates it anew on the next use.

#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <vector>

class QAbstractButton;

namespace quill {

enum class FormBorder {
    FixedSingle,  // title bar with close box, no minimise or maximise
    FixedTool,    // the same as a tool window: no task-bar button
    None,         // no frame and no title bar, no task-bar button
    Sizable,      // title bar with minimise, maximise and close; resizable,
                  // never smaller than the designed size
};

class Form : public QWidget {
    Q_OBJECT
public:
    Form(FormBorder border, int clientWidthTw, int clientHeightTw, QWidget* parent = nullptr);

    void setCaption(const QString& caption) { setWindowTitle(caption); }
    /// Esc presses this button while the window is active.
    void setCancelButton(QAbstractButton* button);
    /// Enter presses this button while the window is active, unless the
    /// focus is on another button, which Enter then presses.
    void setDefaultButton(QAbstractButton* button);
    QAbstractButton* defaultButton() const { return default_; }

    /// Shows the window (not modal) and brings it to the front.
    void showForm();
    /// Shows the controls made after the window was shown (a control made
    /// on a window already on the screen stays hidden until shown), except
    /// those hidden on purpose.
    void showLateControls();

    /// Grows the window and every control on it by `scale` from their
    /// designed places and sizes (1: as designed); the fonts stay.
    void growBy(double scale);
    /// Grows the window just enough for the texts of `sized` to show whole
    /// in their fonts (FontFit.h), never below its designed size.
    void growToFit(std::initializer_list<QWidget*> sized);
    double growth() const { return growth_; }

    /// Names the controls and stacks them in their designed order: a control
    /// listed earlier lies above the ones listed after it.
    static void stackInDesignedOrder(const QList<QPair<QWidget*, const char*>>& controls);

protected:
    /// Runs when the window is closed (the user's close box); the window is
    /// then deleted.  The default does nothing more.
    virtual void onUnload() {}

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// A control's designed place (pixels), as it was before the first growth.
    QRect designedRect(const QWidget* control) const;

    QAbstractButton* cancel_ = nullptr;
    QAbstractButton* default_ = nullptr;
    struct Designed {
        QPointer<QWidget> control;
        QRect rect;
    };
    std::vector<Designed> designed_;  // recorded by the first growth
    QSize designedSize_;
    double growth_ = 1.0;
};

}  // namespace quill
