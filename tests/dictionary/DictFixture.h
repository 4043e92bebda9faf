#pragma once
// Small dictionaries written as text lines and a table loaded from them.

#include <gtest/gtest.h>

#include <QStringList>

#include "../platform/QtPrinters.h"
#include "dictionary/Translation.h"
#include "tests/support/TempDrive.h"
#include "tests/support/VocBytes.h"

namespace quill::test {

/// Key and text of a table entry as the raw bytes the file held.
inline QByteArray rawKey(const Translation& t, int i) {
    return QByteArray(t.VocTable[size_t(i)].key, t.VocTable[size_t(i)].keyLength);
}
inline QByteArray rawText(const Translation& t, int i) {
    return QByteArray(t.VocTable[size_t(i)].text(), t.VocTable[size_t(i)].textLength);
}

/// A table over a temporary program folder.
class TableTest : public ::testing::Test {
protected:
    /// Replaces the table with the given lines.
    void load(const QStringList& lines) { ASSERT_TRUE(t.reloadBytes(vocBytes(lines))); }

    TempDrive drive;
    Translation t{drive.fs};
};

}  // namespace quill::test
