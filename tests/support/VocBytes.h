#pragma once
// Dictionary files written by the tests: lines "key<Tab or I>text" as the
// bytes of a vocE-R or vocR-E file.

#include <QByteArray>
#include <QStringList>

#include "platform/Codepage1251.h"

namespace quill::test {

/// Each line in code page 1251 with CR LF after it.
inline QByteArray vocBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines)
        out += textToCp1251(line) + "\r\n";
    return out;
}

}  // namespace quill::test
