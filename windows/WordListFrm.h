#pragma once
// The result of one analysis: the frequency list with check boxes, the
// numbers of words, distinct words and listed words, and the share and the
// translation of the word the user clicks.  Below the designed window a
// strip adds study cards, a known-words import, the forms-together view and
// the text's coverage by known words.

#include "Controls.h"
#include "Form.h"
#include "Coverage.h"
#include "WordForms.h"

#include <QSet>

class QCheckBox;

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

    // The strip below the designed window.
    QPushButton* CardsBtn;
    QPushButton* ImportBtn;
    QCheckBox* FormsChk;
    Label* CoverageLbl;

    /// Counts the words of the text file at `windowsPath` and fills the list
    /// and the numbers; an unreadable file is reported.
    void CountWords(const QString& windowsPath);

    /// The study cards file of the checked rows (all rows when none is
    /// checked).  False with a Russian message when the text cannot be read
    /// again or the list is empty.
    bool studyCardsContent(QByteArray* content, QString* error);

    /// Adds the words of the plain list at `windowsPath` to the known words
    /// and reports the outcome.
    static void importKnownList(Program& program, const QString& windowsPath);

    /// The coverage line: "Знакомо 62% слов текста; до 95%: 340 слов, до
    /// 98%: 1 200", "—" where a share cannot be reached.
    static QString coverageText(const Coverage& coverage);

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
    void FormsChk_Toggled(bool on);
    void CardsBtn_Click();
    void ImportBtn_Click();

    /// Refills the list from the count's words (those not deleted or marked),
    /// plain or with forms together.
    void fillRows();
    /// The forms that row `row` stands for (the word alone in the plain list).
    QStringList rowForms(int row) const;
    /// Takes the forms of a deleted or marked row out of later refills.
    void dropRow(int row);
    void showCoverage();

    QString textPath_;                // the counted text, read again for cards
    std::vector<RankedWord> ranked_;  // the count's list, in list order
    QSet<QString> dropped_;           // words deleted from the list or marked known
    qint64 knownRunning_ = 0;         // running words known (the count's, plus marks)

    Program& program_;
};

}  // namespace quill
