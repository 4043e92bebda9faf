#pragma once
// Small dictionaries written as text lines, a table loaded from them, and a
// completion list that records what the engine does to it.

#include "Codepage1251.h"
#include "TempDrive.h"
#include "Translation.h"
#include "../platform/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quill::test {

/// The bytes of a dictionary file: each line in code page 1251, CR LF after each.
inline QByteArray vocBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines)
        out += textToCp1251(line) + "\r\n";
    return out;
}

/// Key and text of a table entry as the raw bytes the file held.
inline QByteArray rawKey(const Translation& t, int i) {
    return QByteArray(t.VocTable[size_t(i)].key, t.VocTable[size_t(i)].keyLength);
}
inline QByteArray rawText(const Translation& t, int i) {
    return QByteArray(t.VocTable[size_t(i)].text(), t.VocTable[size_t(i)].textLength);
}

/// The list box under the entry box, with the entry box's text and caret.
class FakeList : public CompletionView {
public:
    int selStart() const override { return caret; }
    QString entryText() const override { return text; }
    void clearItems() override {
        items.clear();
        ++clears;
    }
    void addItem(const QString& item, int position) override {
        if (position < 0 || position >= items.size())
            items.append(item);
        else
            items.insert(position, item);
    }
    /// The entry box holds `typed` with the caret at its end.
    void type(const QString& typed) {
        text = typed;
        caret = int(typed.size());
    }

    QString text;
    int caret = 0;
    QStringList items;
    int clears = 0;
};

/// A table over a temporary program folder.
class TableTest : public ::testing::Test {
protected:
    /// Replaces the table with the given lines.
    void load(const QStringList& lines) {
        t.VocLoaded = 0;
        t.VocTop = 0;
        t.LoadVocBytes(vocBytes(lines));
    }

    TempDrive drive;
    Translation t{drive.fs};
};

}  // namespace quill::test
