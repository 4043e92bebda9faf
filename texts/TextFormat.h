#pragma once
// What kind of text a file holds, told from its content.

#include <QByteArray>
#include <QString>

#include "platform/Outcome.h"
#include "platform/SystemCalls.h"

namespace quill {

enum class TextFormat { Plain, Epub, Fb2, Fb2Zip, Html, Xhtml, Srt, Vtt, Pdf, Docx, Odt };

/// The format of the file at `hostPath` (its bytes as DriveTable::hostBytes
/// gives them), from its first bytes and, for a zip archive, its entries.  A
/// file that none of the readers recognises is Plain, unless its name says
/// it is a book (hasBookName): then a failure naming `shownName` tells that
/// it is damaged.  A file that cannot be opened is Plain (the plain count
/// reports it).  The first bytes are read through `calls` (the disk's when
/// null).
Result<TextFormat> recogniseText(const QString& hostPath, const QString& shownName, SystemCalls* calls = nullptr);

/// The format of bytes that do not come from a zip archive (the first few
/// kilobytes of a file are enough); a zip archive is told by
/// recogniseText alone, so here it is Plain.
TextFormat recogniseHead(const QByteArray& head);

/// Names that the file chooser lists beside ".txt": the extensions of the
/// formats above, letter case ignored.
bool hasBookName(const QString& fileName);

/// The format's name for messages ("EPUB", "PDF", ...).
QString formatName(TextFormat format);

}  // namespace quill
