#pragma once
// The outside world that is not the file system: modal message boxes, the end
// of the program, the mail handler, program starts and the runtime library's
// entry point.  The programs get the desktop implementation; a test passes its
// own, answers message boxes and observes the end without ending the process.

#include <QString>

namespace quill {

enum class MsgIcon { None, Error };
/// YesNo asks a question whose default button (Enter, Esc, the close box)
/// is "Нет": nothing happens unless the user picks "Да".
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class Shell {
public:
    virtual ~Shell() = default;

    /// A modal message box; an empty title leaves the program's name there.
    virtual MsgAnswer messageBox(const QString& text, const QString& title = QString(), MsgIcon icon = MsgIcon::None,
                                 MsgButtons buttons = MsgButtons::Ok) = 0;

    /// Closes every window and ends the program's event loop.  The caller
    /// returns from its handler at once after this.
    virtual void endProgram() = 0;
    /// True once endProgram() has been called.
    virtual bool programEnded() const = 0;

    /// Opens a new mail in the desktop's mail handler (a mailto: address with
    /// the address and body percent-encoded).  False where none is registered.
    virtual bool openMail(const QString& address, const QString& body) = 0;

    /// Starts the program at a host path directly, never through a shell.
    virtual bool startProgram(const QString& hostPath) = 0;

    /// Loads the library at `hostPath` by that full path only and calls its
    /// exported `int32_t symbol(void)`.  False when the library or the symbol
    /// cannot be found; `*status` receives the call's result.
    virtual bool callLibraryEntry(const QString& hostPath, const QString& symbol, int* status) = 0;
};

}  // namespace quill
