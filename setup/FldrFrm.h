#pragma once
// The folder chooser of the folder page.  It keeps its folder and drive
// between uses; after the user closed it, it comes back as designed.

#include <QPushButton>

#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/ui/Form.h"

namespace quill {

class DriveListBox;
class FolderListBox;
class Label;

class FldrFrm : public Form {
    Q_OBJECT
public:
    FldrFrm(FileSystem& fs, Shell& shell);

    FolderListBox* foldList;
    DriveListBox* ChooseDrv;
    QPushButton* OKBtn;
    QPushButton* CnclBtn;
    Label* fldLbl;  // "Папка:"
    Label* Label1;  // "Диск:"

    /// Opens at the folder page's target text `s`: the folder list moves to
    /// it when such a folder exists (else stays where it was), and the drive
    /// list to its drive, which moves the folder list to that drive's current
    /// folder when it is another drive.
    void startAt(const QString& s);
    /// What OK accepts: the highlighted folder of the list, else the folder
    /// the list shows.
    QString chosenFolder() const;

signals:
    /// OK (or Esc): the chooser has hidden itself; `folder` was chosen.
    void folderChosen(const QString& folder);
    /// "Отмена" (the chooser has hidden itself) or the close box: back to the
    /// folder page with nothing chosen.
    void dismissed();

protected:
    void onUnload() override;

private:
    void ChooseDrv_Change();
    void OKBtn_Click();
    void CnclBtn_Click();

    FileSystem& fs_;
    Shell& shell_;
};

}  // namespace quill
