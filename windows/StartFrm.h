#pragma once
// The main window: the entry box, the completion list under it, the small
// labels of the top row and the frequency-analysis band at the bottom.

#include "Controls.h"
#include "Form.h"
#include "Translation.h"

namespace quill {

class Program;

class StartFrm : public Form {
    Q_OBJECT
public:
    explicit StartFrm(Program& program);

    QPushButton* CancelBtn;
    TextBox* toTrnsl;
    ListBox* EngWrdList;
    Label* trLbl;
    Label* BrwsLabel;
    Shape* Shape3;
    Label* Tools;
    Shape* Shape1;
    Label* Sobaka;
    Label* QuestLbl;
    Shape* Shape2;
    Shape* QuestArea;
    Shape* Line1;
    Label* brsLbl;
    Shape* Shape4;
    Label* Label_Z;
    Label* Label_a;
    Shape* Line2;
    Label* Label_bck;

    /// Translates the entry box's text, refills the completion list and
    /// shows the translation beside this window.
    void TranslateAndFill();

protected:
    void onUnload() override;

private:
    void buildControls();
    void setUpKeyboard();
    void connectHandlers();

    // Handlers
    void toTrnsl_Change();
    void toTrnsl_KeyUp(int keyCode);
    void EngWrdList_GotFocus();
    void EngWrdList_Click(int row);
    void EngWrdList_KeyUp(int keyCode);
    void EngWrdList_DblClick();
    void Tools_Click();
    void BrwsLabel_Click();
    void QuestLbl_Click();
    void Sobaka_Click();
    void CancelBtn_Click();
    void takeListItem();

    Program& program_;
};

/// The completion list and entry box of a StartFrm, as the engine sees them.
class StartFrmCompletionView : public CompletionView {
public:
    explicit StartFrmCompletionView(StartFrm& form) : form_(form) {}
    int selStart() const override { return form_.toTrnsl->selStart(); }
    QString entryText() const override { return form_.toTrnsl->text(); }
    void clearItems() override { form_.EngWrdList->clear(); }
    void addItem(const QString& text, int position) override { form_.EngWrdList->addItemAt(text, position); }

private:
    StartFrm& form_;
};

}  // namespace quill
