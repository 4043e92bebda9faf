#include "Installer.h"

#include "MainFrm.h"

namespace quill {

Installer::Installer(Platform& platform) : platform_(platform) {
    mainFrm.setFactory([this] { return adopt(new MainFrm(*this)); });
}

Installer::~Installer() {
    for (auto& p : owned_)
        delete p.data();
}

void Installer::StartSetup() {
    SourceFolder = fs().folder(fs().programFolder()).Path + QLatin1Char('\\');
    mainFrm->showForm();
}

}  // namespace quill
