#pragma once
// The result of one analysis: the frequency list with check boxes, the
// numbers of words, distinct words and listed words, and the share and the
// translation of the word the user clicks.

#include "Controls.h"
#include "Form.h"

namespace quill {

class Program;

class WordListFrm : public Form {
    Q_OBJECT
public:
    explicit WordListFrm(Program& program);

    Label* Label1;
    ListBox* wordList;
    Label* totalLabel;
    Label* LblTotal;
    Label* Label2;
    Label* LblDiffWrds;
    Label* Label4;
    Label* LblUnknown;
    Label* prcLbl;
    Label* LblPercent;
    QPushButton* MarkBtn;
    QPushButton* ResetBtn;
    QPushButton* DelBtn;
    QPushButton* ChkBtn;
    QPushButton* SavTxtBt;
    QPushButton* BackBtn;
    QPushButton* CnclBtn;
    Shape* QuestArea;
    Shape* Shape1;
    Shape* Shape2;
    Shape* Shape3;
    Shape* Shape4;
    Shape* Line1;

    /// Counts the words of the text file at `windowsPath` and fills the list
    /// and the numbers; an unreadable file is reported.
    void CountWords(const QString& windowsPath);

protected:
    void onUnload() override;

private:
    void wordList_Click(int row);
    void wordList_ItemCheck();
    void ChkBtn_Click();
    void DelBtn_Click();
    void MarkBtn_Click();
    void ResetBtn_Click();
    void SavTxtBt_Click();
    void BackBtn_Click();
    void CnclBtn_Click();

    Program& program_;
};

}  // namespace quill
