#pragma once
// The text file chooser.  Open mode (as designed): drive list, folder list
// and the ".txt" names of the folder; the forward button starts an analysis
// in a fresh word list window.  Save mode: the file list and the forward
// button give way to a name box and an OK button that writes the frequency
// dictionary of the word list window.

#include "Controls.h"
#include "DriveFolderLists.h"
#include "Form.h"

namespace quill {

class Program;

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
    void setUpSaveMode();

protected:
    void onUnload() override;

private:
    void ChooseDrv_Change();
    void flLst_Click(int row);
    void foldList_OpenFailed(const QString& path, const QString& error);
    void goBtn_Click();
    void closeBtn_Click();
    void OKBtn_Click();

    Program& program_;
};

}  // namespace quill
