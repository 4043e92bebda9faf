#pragma once
// Plain text files that the user brings (a text to make cards from, a word
// list to import): UTF-8 when the bytes are valid UTF-8, otherwise code page
// 1251, the two encodings such files come in.

#include <QByteArrayView>
#include <QString>

namespace quill {

/// The characters of a plain text file: UTF-8 (a leading byte-order mark
/// dropped) when every byte sequence is valid UTF-8, otherwise code page
/// 1251, one character per byte.  Pure ASCII reads the same either way.
QString decodePlainText(QByteArrayView bytes);

}  // namespace quill
