#pragma once
// The way out for a mail to the author: the desktop's mail handler (the
// stand-in for the mail client's automation object) and, where none answers,
// a mail program found on disk under the programs folder and started.  Both
// go through the Shell and the FileSystem, so a test scripts either.

#include <QString>

namespace quill {

class FileSystem;
class Shell;

/// Where the mail program is looked for when the mail handler fails.
inline const QString kMailSearchRoot = QStringLiteral("C:\\Program Files\\");

/// Depth-first search below `path` for the first folder whose full path
/// contains "Outlook" (letter case ignored); returns that path followed by
/// "\msimn.exe", or "" when none qualifies.  Folders that cannot be listed
/// are skipped and counted in `*unreadable`; symbolic links are not followed.
QString FindMailProgram(const FileSystem& fs, const QString& path, int* unreadable = nullptr);

/// How a new mail reached the user.
enum class MailRoute {
    MailHandler,  // the desktop's mail handler shows the new message
    MailProgram,  // a mail program found below kMailSearchRoot was started
    NotReached,   // neither: the caller tells the user the address
};

/// Opens a new mail to `address` with `body` in the mail handler; failing
/// that, starts the mail program that FindMailProgram finds below
/// kMailSearchRoot, and stops there.
MailRoute openMailToAuthor(Shell& shell, const FileSystem& fs, const QString& address, const QString& body);

}  // namespace quill
