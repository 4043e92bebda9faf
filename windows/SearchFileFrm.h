#pragma once
// The text file chooser.  Open mode (as designed): drive list, folder list
// and the ".txt" names of the folder; the forward button starts an analysis
// in a fresh word list window.  Save mode: the file list and the forward
// button give way to a name box and an OK button that writes the frequency
// dictionary (or the study cards) of the word list window.  Import mode: open
// mode whose forward button adds the picked list to the known words.

#include "Controls.h"
#include "DriveFolderLists.h"
#include "Form.h"

namespace quill {

class Program;

/// What the chooser's OK button writes in save mode.
enum class SaveWhat { FrequencyDictionary, StudyCards };

class SearchFileFrm : public Form {
    Q_OBJECT
public:
    explicit SearchFileFrm(Program& program);

    DriveListBox* ChooseDrv;
    QPushButton* closeBtn;
    ListBox* flLst;
    QPushButton* goBtn;
    FolderListBox* foldList;
    TextBox* FlNam;
    QPushButton* OKBtn;
    Label* Label1;
    Shape* Line1;
    Label* flLbl;
    Label* fldLbl;
    Shape* Shape4;

    /// The folder whose names flLst shows (a drive root ends in "\").
    QString curPath;

    /// Refills flLst from the folder that foldList shows.
    void fillFlList();

    /// Turns this chooser into save mode and shows it.
    void setUpSaveMode(SaveWhat what = SaveWhat::FrequencyDictionary);

    /// Turns this chooser into import mode and shows it.
    void setUpImportMode();

protected:
    void onUnload() override;

private:
    void ChooseDrv_Change();
    void flLst_Click(int row);
    void foldList_OpenFailed(const QString& path, const QString& error);
    void goBtn_Click();
    void closeBtn_Click();
    void OKBtn_Click();

    /// Back to the word list window (import mode and save mode of cards).
    void backToList();

    Program& program_;
    SaveWhat saveWhat_ = SaveWhat::FrequencyDictionary;
    bool importing_ = false;
};

}  // namespace quill
