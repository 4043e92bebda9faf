#pragma once
// The text file chooser.  Open mode (as designed): drive list, folder list
// and the ".txt" names of the folder; the forward button asks for an
// analysis of the picked file in a fresh word list window.  Save mode: the
// file list and the forward button give way to a name box and an OK button
// that asks for the word list window's frequency dictionary (or study cards)
// under that name.  Import mode: open mode whose forward button asks for the
// picked list to be added to the known words.  Each mode remembers the
// folder it was last used in (UserSettings) and opens there; the file list
// is read again whenever the chooser is shown, in a file manager's order.
// The chooser only picks paths;
// what they are used for happens where its signals are connected
// (Wiring.cpp).

#include "platform/ui/Controls.h"
#include "platform/ui/DriveFolderLists.h"
#include "platform/ui/Form.h"

namespace quill {

class FileSystem;
class Shell;
class UserSettings;
struct FontSizes;
enum class FolderPurpose;

/// What the chooser's OK button writes in save mode.
enum class SaveWhat { FrequencyDictionary, StudyCards };

class SearchFileFrm : public Form {
    Q_OBJECT
public:
    /// `settings`, when given, remembers the folder each mode was last used
    /// in and opens the chooser there.
    SearchFileFrm(FileSystem& fs, Shell& shell, UserSettings* settings = nullptr);

    DriveListBox* ChooseDrv;  // the drive list
    QPushButton* closeBtn;    // "Отмена"
    ListBox* flLst;           // the ".txt" names of the folder; every file's in save mode, under FlNam
    QPushButton* goBtn;       // "Вперед >": analyse the picked file (open mode)
    FolderListBox* foldList;  // the folder list
    TextBox* FlNam;           // the file name box (save mode), under flLst
    QPushButton* OKBtn;       // "OK": save under FlNam (save mode), under goBtn
    Label* Label1;            // "Диск:"
    Shape* Line1;             // the rule above the button band
    Label* flLbl;             // "Файл:", "Имя файла:" in save mode
    Label* fldLbl;            // "Папка:"
    Shape* Shape4;            // the dark band behind the buttons

    /// The folder whose names flLst shows (a drive root ends in "\").
    QString curPath;

    /// Refills flLst from the folder that foldList shows, in a file
    /// manager's order (numbers as numbers, letter case ignored).
    void fillFlList();

    /// What this chooser is used for now (its mode).
    FolderPurpose purpose() const;

    /// Turns this chooser into save mode and shows it.
    void setUpSaveMode(SaveWhat what = SaveWhat::FrequencyDictionary);

    /// Turns this chooser into import mode and shows it.
    void setUpImportMode();

    /// Sets the user's sizes on the folder list, the file list (text-box
    /// size) and the labels "Папка:" and "Файл:".
    void applyFontSizes(const FontSizes& sizes);

signals:
    /// Open mode's forward button, the chooser hidden: count the words of
    /// the text file at `path` in a fresh word list window.
    void analysisWanted(const QString& path);
    /// Import mode's forward button, the chooser hidden: back to the word
    /// list, and add the words of the list at `path` to the known words.
    void importWanted(const QString& path);
    /// Save mode's OK button, the chooser hidden: write the word list
    /// window's list as `what` to `path`.  Where that fails the chooser is
    /// shown again, so the user can pick another name or folder.
    void saveWanted(const QString& path, SaveWhat what);
    /// Cancel or the close box in open mode: the main window again,
    /// with "Обзор..." enabled after Cancel (the close box leaves it).
    void backToMainWanted(bool enableBrowse);
    /// Cancel or the close box in import or save mode: the word list window
    /// again.
    void backToListWanted();

protected:
    void onUnload() override;
    /// Each showing opens in the folder last used for this purpose and
    /// reads the folder again, so files made meanwhile are listed.
    void showEvent(QShowEvent* event) override;

private:
    void ChooseDrv_Change();
    void flLst_Click(int row);
    void flLst_DblClick();
    void flLst_GotFocus();
    /// Moves to the folder last used for this purpose, if one is remembered.
    void openRememberedFolder();
    void rememberFolder(const QString& folder);
    void foldList_OpenFailed(const QString& path, const QString& error);
    void goBtn_Click();
    void closeBtn_Click();
    void OKBtn_Click();

    FileSystem& fs_;
    Shell& shell_;
    UserSettings* settings_;
    SaveWhat saveWhat_ = SaveWhat::FrequencyDictionary;
    bool saving_ = false;
    bool importing_ = false;
};

}  // namespace quill
