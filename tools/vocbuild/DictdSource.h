#pragma once
// Reading a dictionary in dictd form: NAME.index (one line per headword:
// the headword, a Tab, the article's offset, a Tab, its length, both in
// dictd's base-64 digits) and NAME.dict.dz (the articles, gzip-compressed
// in dictzip form) or NAME.dict (uncompressed).

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/Outcome.h"

namespace quill::vocbuild {

struct DictdArticle {
    QString indexWord;  // the headword as the index gives it (small letters)
    QString text;       // the article, UTF-8 decoded
};

/// The number written in dictd's base-64 digits (A-Z a-z 0-9 + /); false for
/// an empty text, another character or a value beyond 2^48.
bool decodeDictdNumber(QByteArrayView digits, qint64* value);

/// The whole content of a gzip (dictzip) file; a failure with a Russian
/// reason when the data is not gzip, is cut short or fails its check sum.
Result<QByteArray> gunzip(const QByteArray& compressed);

/// Reads `folder`/`name`.index and the articles it points to.  A failure
/// with a Russian message naming the file and the fault when a file is
/// missing, unreadable or damaged (a malformed index line, an article
/// outside the data, text that is not UTF-8, no article at all).
Result<std::vector<DictdArticle>> readDictd(const QString& folder, const QString& name);

}  // namespace quill::vocbuild
