#pragma once
// The installer program: its start-up, the program-wide window references
// of the wizard and the installation step.

#include "Platform.h"
#include "WindowRef.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace quill {

class MainFrm;

class Installer {
public:
    explicit Installer(Platform& platform);
    ~Installer();
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    Platform& platform() { return platform_; }
    FileSystem& fs() { return platform_.fs(); }
    Shell& shell() { return platform_.shell(); }

    /// The installer's own folder followed by "\".
    QString SourceFolder;

    WindowRef<MainFrm> mainFrm;

    /// Notes the installer's folder and shows the welcome page.
    void StartSetup();

    template <class W>
    W* adopt(W* w) {
        owned_.emplace_back(w);
        return w;
    }

private:
    Platform& platform_;
    std::vector<QPointer<QObject>> owned_;
};

}  // namespace quill
