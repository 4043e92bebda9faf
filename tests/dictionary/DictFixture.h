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

/// The entry box and the completion list under it, as a window shows them:
/// a request reads the text and the caret, and its result is applied here.
struct EntryAndList {
    QString text;   // the entry box's text
    int caret = 0;  // its caret position
    QStringList items;
    int clears = 0;  // how often the list was replaced

    /// The entry box holds `typed` with the caret at its end.
    void type(const QString& typed) {
        text = typed;
        caret = int(typed.size());
    }
    void apply(const Completions& c) {
        if (!c.replaced)
            return;
        items = qtTexts(c.items);
        ++clears;
    }
};

/// A table over a temporary program folder.
class TableTest : public ::testing::Test {
protected:
    /// Replaces the table with the given lines.
    void load(const QStringList& lines) { ASSERT_TRUE(t.reloadBytes(vocBytes(lines))); }

    TempDrive drive;
    Translation t{drive.fs};
};

}  // namespace quill::test
