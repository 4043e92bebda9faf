#pragma once
// The borderless popup beside a window: a translation (TranslPopup) or the
// information text (InfoPopup).  Two text boxes share one rectangle; a
// caller makes one of them visible with the text.

#include <QPointer>
#include <QToolButton>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "windows/PopupRule.h"

namespace quill {

class Speech;

class TranslFrm : public Form {
    Q_OBJECT
public:
    explicit TranslFrm(QWidget* parent = nullptr);

    MultiLineBox* TransTxtScroll;
    QPushButton* CnclBtn;  // "закрыть", beyond the right edge: only Esc presses it
    MultiLineBox* TransTxtNoScroll;
    Shape* BrdRect;  // the outline around the whole window
    /// Beside the designed controls: speaks the headword of a translation
    /// (Ctrl+P); hidden with the information text.
    QToolButton* SpeakBtn;

    /// The engine that speaks the headword; none: the control is disabled.
    void setSpeech(Speech* speech);
    /// The word whose translation is shown, for the speak control.
    void setHeadword(const QString& word);
    QString headword() const { return headword_; }
    /// Speaks the headword in English, where the control is enabled.
    void speakHeadword();

    /// Shows a translation beside `caller`, placed and sized by the popup
    /// rule of `variant` (PopupRule.h).
    void showTranslation(QWidget* caller, const QString& text, PopupVariant variant);

    /// Shows the information text beside `caller`: 5775 wide with the
    /// tooltip background, the plain box 5500 x 3200, the window 3400 high.
    void showInformation(QWidget* caller, const QString& text);

    /// The text takes the text boxes' size: `points` 8 keeps the designed
    /// 8.25, other sizes scale it alike; above it the popup widens with
    /// its text, as far as the screen allows.
    void setTextSize(double points);
    /// The width the text size asks for (twips); 5775 at the designed size.
    int preferredWidthTw() const { return preferredWidthTw_; }
    /// Sets the popup's width and its boxes' (twips).
    void setWidthTw(int width);
    static constexpr int kDesignedWidthTw = 5775;

    /// Keeps the popup beside `caller` while that window moves.
    void follow(QWidget* caller);

    /// Gives the keyboard to the shown text, to read and scroll it (F6 in
    /// the window beside); Esc then hides the popup and gives the keyboard
    /// back (keyboardReturned).
    void enterText();

signals:
    /// Esc hid the popup while it had the keyboard: `caller` takes it back.
    void keyboardReturned(QWidget* caller);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CnclBtn_Click();
    void updateSpeakBtn();

    QPointer<QWidget> caller_;
    int preferredWidthTw_ = kDesignedWidthTw;
    Speech* speech_ = nullptr;
    QString headword_;
};

}  // namespace quill
