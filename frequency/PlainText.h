#pragma once
// Plain text files that the user brings (a text to make cards from, a word
// list to import): UTF-8 or code page 1251, the two encodings such files
// come in, and now and then UTF-8 with a stray byte of another encoding.

#include <QByteArrayView>
#include <QString>

namespace quill {

/// The characters of a plain text file.  Valid UTF-8 sequences are read as
/// UTF-8 (a leading byte-order mark dropped) and each byte that is not part
/// of one as a character of code page 1251, so one stray byte in a UTF-8
/// text costs that byte alone.  A text whose invalid bytes outnumber its
/// UTF-8 sequences of two or more bytes is code page 1251 throughout (a
/// Cyrillic pair such as "Ч»" happens to be valid UTF-8 there).  Pure ASCII
/// reads the same either way.
QString decodePlainText(QByteArrayView bytes);

/// True when decodePlainText(bytes) has one character per byte, the byte's
/// character in code page 1251 (cp1251Table of Text16.h): plain ASCII, or a
/// text read as code page 1251 throughout.  Such a text can be read in place
/// rather than through a 16-bit copy twice its size.
bool decodesByteForByte(QByteArrayView bytes);

}  // namespace quill
