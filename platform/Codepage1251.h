#pragma once
// Conversion between the single-byte Windows Cyrillic code page (1251) that
// every data file uses and the program's 16-bit text.  Our own 256-entry
// table, so the result never depends on the host's locale or codec plugins.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "platform/Text16.h"

namespace quill {

/// Bytes to text, one character per byte.
QString cp1251ToText(QByteArrayView bytes);

/// What the writer does with a character that code page 1251 cannot hold.
enum class Unmappable { Skip, Replace };

/// Text to bytes.  With Unmappable::Replace the character `replacement`
/// (which must itself be in the code page) stands for each unmappable one;
/// `unmapped`, when given, receives how many characters were not mappable.
QByteArray textToCp1251(QStringView text, Unmappable policy = Unmappable::Skip, char replacement = ' ',
                        int* unmapped = nullptr);

}  // namespace quill
