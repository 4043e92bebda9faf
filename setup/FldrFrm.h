#pragma once
// The folder chooser of the folder page.  It keeps its folder and drive
// between uses; after the user closed it, it comes back as designed.

#include <QPushButton>

#include "Form.h"

namespace quill {

class DriveListBox;
class FolderListBox;
class Installer;
class Label;

class FldrFrm : public Form {
    Q_OBJECT
public:
    explicit FldrFrm(Installer& installer);

    FolderListBox* foldList;
    DriveListBox* ChooseDrv;
    QPushButton* OKBtn;
    QPushButton* CnclBtn;
    Label* fldLbl;
    Label* Label1;

protected:
    void onUnload() override;

private:
    void ChooseDrv_Change();
    void OKBtn_Click();
    void CnclBtn_Click();

    Installer& installer_;
};

}  // namespace quill
