#pragma once
// The information text and the contact mail to the author.

#include <QString>

namespace quill {

class FileSystem;

/// The author's address and the author line, kept in this one place.
inline const QString kAuthorAddress = QStringLiteral("tarmil@quillmere.org");
inline const QString kAuthorLine = QStringLiteral("Автор: Тармил, tarmil@quillmere.org");
/// The body of a new mail to the author.
inline const QString kMailBody = QStringLiteral("Здравствуйте, Тармил. ");
/// Where the mail program is looked for when the mail handler fails.
inline const QString kMailSearchRoot = QStringLiteral("C:\\Program Files\\");

/// The seven texts, each followed by CR LF, an empty line and the author line.
QString informationText();

/// Depth-first search below `path` for the first folder whose full path
/// contains "Outlook" (letter case ignored); returns that path followed by
/// "\msimn.exe", or "" when none qualifies.  Folders that cannot be listed
/// are skipped and counted in `*unreadable`; symbolic links are not followed.
QString FindMailProgram(const FileSystem& fs, const QString& path, int* unreadable = nullptr);

}  // namespace quill
