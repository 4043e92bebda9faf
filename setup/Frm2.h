#pragma once
// The folder page: the target folder, the folder chooser behind "Обзор..."
// and the installation behind "Готово".

#include <QGroupBox>

#include "setup/Installation.h"
#include "setup/WizardPage.h"

namespace quill {

class Frm2 : public WizardPage {
    Q_OBJECT
public:
    explicit Frm2(Shell& shell);

    QGroupBox* Frame1;  // "Папка для установки": holds the folder and "Обзор..."
    QPushButton* BrwsBtn;
    TextBox* FldTxt;       // the target folder, the only state the pages hand on
    QPushButton* BackBtn;  // "< Назад": back to the agreement page
    QPushButton* CnclBtn;  // "Отмена": ends the installer
    QPushButton* FwdBtn;   // "Готово": the installation
    Label* Label3;         // "Нажмите «Готово», чтобы установить программу."
    Label* Label1;         // "Будем ставить в указанную ниже папку. ..."

    /// Sets the target folder (the folder chooser's choice).
    void setTarget(const QString& target);
    /// After the installation that installRequested asked for: tells the
    /// user how it went, then ends the installer (installed, or no runtime
    /// library to register) or shows the page again for a retry.
    void finishInstallation(const InstallResult& result);

signals:
    /// "< Назад": the page has hidden itself; the agreement page comes back
    /// where it was left.
    void backRequested();
    /// "Обзор...": the page has hidden itself; the folder chooser opens at
    /// `target`, where this page stood.
    void browseRequested(const QString& target);
    /// "Готово": the page has hidden itself; install into `target`, then
    /// call finishInstallation.
    void installRequested(const QString& target);

private:
    void BrwsBtn_Click();
    void BackBtn_Click();
    void FwdBtn_Click();
};

}  // namespace quill
