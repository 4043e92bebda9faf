#include "Installer.h"

#include "DesktopSearch.h"
#include "FldrFrm.h"
#include "Frm1.h"
#include "Frm2.h"
#include "MainFrm.h"

namespace quill {

Installer::Installer(Platform& platform) : platform_(platform) {
    mainFrm.setFactory([this] { return adopt(new MainFrm(*this)); });
    frm1.setFactory([this] { return adopt(new Frm1(*this)); });
    frm2.setFactory([this] { return adopt(new Frm2(*this)); });
    fldrFrm.setFactory([this] { return adopt(new FldrFrm(*this)); });
}

Installer::~Installer() {
    for (auto& p : owned_)
        delete p.data();
}

void Installer::StartSetup() {
    SourceFolder = fs().folder(fs().programFolder()).Path + QLatin1Char('\\');
    mainFrm->showForm();
}

void Installer::FindFolderNamed(QString& path, const QString& name) {
    DesktopSearch(fs(), DesktopFolder).FindFolderNamed(path, name);
}

}  // namespace quill
