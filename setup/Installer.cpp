// The wiring of Setup: the one place that knows every window.
#include "setup/Installer.h"

#include <QApplication>

#include "setup/FldrFrm.h"
#include "setup/Frm1.h"
#include "setup/Frm2.h"
#include "setup/MainFrm.h"

namespace quill {
namespace {

// The busy cursor while the installation walks the drive and copies.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

Installer::Installer(Platform& platform) : platform_(platform) {
    mainFrm.setFactory([this] { return makeMainFrm(); });
    frm1.setFactory([this] { return makeFrm1(); });
    frm2.setFactory([this] { return makeFrm2(); });
    fldrFrm.setFactory([this] { return makeFldrFrm(); });
}

Installer::~Installer() {
    for (auto& p : owned_)
        delete p.data();
}

// Each window is wired as it is made, so one made anew after the user closed
// it is wired as the first one was.

MainFrm* Installer::makeMainFrm() {
    auto* w = adopt(new MainFrm(shell()));
    QObject::connect(w, &MainFrm::forwardRequested, w, [this, w] { showInPlaceOf(frm1.get(), w); });
    return w;
}

Frm1* Installer::makeFrm1() {
    auto* w = adopt(new Frm1(shell()));
    QObject::connect(w, &Frm1::forwardRequested, w, [this, w] { showInPlaceOf(frm2.get(), w); });
    return w;
}

Frm2* Installer::makeFrm2() {
    auto* w = adopt(new Frm2(shell()));
    // A reinstallation offers the folder of the installation it replaces.
    if (const QString installed = installedFolder(fs()); !installed.isEmpty())
        w->setTarget(installed.size() > 3 ? installed + QLatin1Char('\\') : installed);
    QObject::connect(w, &Frm2::backRequested, w, [this] { frm1->showForm(); });
    QObject::connect(w, &Frm2::browseRequested, w, [this, w](const QString& target) {
        FldrFrm* chooser = fldrFrm.get();
        chooser->startAt(target);
        showInPlaceOf(chooser, w);
    });
    QObject::connect(w, &Frm2::installRequested, w,
                     [this, w](const QString& target) { w->finishInstallation(RunInstallation(target)); });
    return w;
}

FldrFrm* Installer::makeFldrFrm() {
    auto* w = adopt(new FldrFrm(fs(), shell()));
    QObject::connect(w, &FldrFrm::folderChosen, w, [this](const QString& folder) {
        Frm2* page = frm2.get();
        page->setTarget(installTargetFor(folder));
        page->showForm();
    });
    QObject::connect(w, &FldrFrm::dismissed, w, [this] { frm2->showForm(); });
    return w;
}

void Installer::StartSetup() {
    SourceFolder = fs().folder(fs().programFolder()).Path + QLatin1Char('\\');
    mainFrm->showForm();
}

InstallResult Installer::RunInstallation(const QString& target) {
    BusyCursor busy;
    return Installation(fs(), shell(), SourceFolder, DesktopFolder).run(target);
}

}  // namespace quill
