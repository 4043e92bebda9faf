#pragma once
// The word that "quillmere --lookup" looks up in a piece of outside text:
// the primary selection, the clipboard or the command line's words.

#include <QString>
#include <functional>

namespace quill {

/// `text` cut at white space into pieces, each trimmed of what is neither a
/// letter nor a digit at both ends ("“Running,”" -> "Running"; an apostrophe
/// or a hyphen inside a word stays).  One piece: that piece.  Several: the
/// first for which `hasTranslation` holds, else the first.  Nothing left:
/// the empty string.  Only the start of a long text is looked at.
QString lookupWordOf(const QString& text, const std::function<bool(const QString&)>& hasTranslation);

/// One piece trimmed as lookupWordOf trims it.
QString trimmedWord(QStringView piece);

}  // namespace quill
