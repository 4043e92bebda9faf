#pragma once
// The Shell of a running program on the desktop.

#include "platform/Shell.h"

namespace quill {

class DesktopShell : public Shell {
public:
    /// `defaultTitle` stands in the title bar of a message box given none.
    /// The program ends only through endProgram(): closing its last window
    /// (a message box, say) does not end it.  Construct after the application.
    explicit DesktopShell(QString defaultTitle);

    MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
    void endProgram() override;
    bool programEnded() const override { return ended_; }
    bool openMail(const QString& address, const QString& body) override;
    bool startProgram(const QString& hostPath) override;
    bool callLibraryEntry(const QString& hostPath, const QString& symbol, int* status) override;

private:
    QString defaultTitle_;
    bool ended_ = false;
};

/// The mailto: address of a new mail, address and body percent-encoded.
QString mailtoUrl(const QString& address, const QString& body);

/// Runs a desktop opener (xdg-open) directly, never through a shell, and
/// waits for its result at most `waitMs`: true when it ends with status 0,
/// or is still running then (it is then left to run on); false when it
/// cannot start, fails or crashes.
bool runOpener(const QString& program, const QStringList& arguments, int waitMs);

}  // namespace quill
