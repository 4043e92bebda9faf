#pragma once
// The information text and the contact mail to the author (the mail's way
// out, with the search for a mail program, is platform/MailProgram.h).

#include <QString>

namespace quill {

/// The author's address and the author line, kept in this one place.
inline const QString kAuthorAddress = QStringLiteral("tarmil@quillmere.org");
inline const QString kAuthorLine = QStringLiteral("Автор: Тармил, tarmil@quillmere.org");
/// The body of a new mail to the author.
inline const QString kMailBody = QStringLiteral("Здравствуйте, Тармил. ");

/// The seven texts, each followed by CR LF, an empty line and the author line.
QString informationText();

}  // namespace quill
