#pragma once
// The dictionary engine, the code module `Translation` that owns the
// dictionary table and the lookup state.  See README.md in this folder for
// the whole data flow; in short:
//   vocE-R / vocR-E (code page 1251 lines "key<Tab or I>text CR LF")
//     -> reload(mode): the table emptied, then LoadVocabularies / LoadVocFile
//        (Translation.cpp): each file read whole into memory of its own (2 MiB
//        pages, readWholeFile), one vectorised parsing pass (VocLines.h);
//        entries are views into that buffer
//     -> GetEntryKey / GetEntryMark / GetEntryText: the only readers of it
//     -> lookUp / FindTranslation (Lookup.cpp): binary search and walk on
//        comparison-form keys, homonym group and same-key neighbour joined;
//        returns a LookupResult and keeps LookupState
//     -> FillCompletionList (Completion.cpp): walks on from a LookupResult,
//        fills a CompletionView
//     -> translateAndFill (TranslateRequest.h): the whole request of one
//        change of the entry box, suffix rules included.
//
// Keys are compared with compareText (platform/TextCompare.h) after
// NormalizeKey and LowerLatin (Normalize.h).  The engine under all of this is
// VocCore (VocCore.h), plain C++ on 16-bit text; these are its Qt faces.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "dictionary/VocCore.h"
#include "platform/FileSystem.h"
#include "platform/Outcome.h"

namespace quill {

/// The list box that the completion list fills, and the entry box it reads.
class CompletionView {
public:
    virtual ~CompletionView() = default;
    /// Caret position of the entry box.
    virtual int selStart() const = 0;
    /// Current text of the entry box.
    virtual QString entryText() const = 0;
    virtual void clearItems() = 0;
    /// Adds an item at the end (position < 0) or at a 0-based position.
    virtual void addItem(const QString& text, int position = -1) = 0;
};

/// The completion list held in memory: what a window's list box shows,
/// for the companion, the benchmarks and the tests.
class CompletionItems : public CompletionView {
public:
    CompletionItems() = default;
    /// As type(typed).
    explicit CompletionItems(const QString& typed) { type(typed); }

    /// The entry box holds `typed` with the caret at its end.
    void type(const QString& typed) {
        text = typed;
        caret = int(typed.size());
    }

    int selStart() const override { return caret; }
    QString entryText() const override { return text; }
    void clearItems() override {
        items.clear();
        ++clears;
    }
    void addItem(const QString& item, int position = -1) override {
        if (position < 0 || position >= items.size())
            items.append(item);
        else
            items.insert(position, item);
    }

    QString text;   // the entry box's text
    int caret = 0;  // its caret position
    QStringList items;
    int clears = 0;  // how often the list was cleared
};

/// Where a lookup ended and what it found (LookupState and the text).
struct LookupResult {
    /// LookupIndex: the index the lookup ended on; after a homonym group the
    /// entry after the group.
    qint32 index = 0;
    /// LookupKey: the comparison-form key read last; after a hit, the key
    /// that matched.
    QString key;
    /// LookupFound.
    bool found = false;
    /// The translation, or kNoTranslation.
    QString text;
    /// The last entry the lookup stood on: `index`, or the group's last
    /// entry after a homonym group.  The completion walk goes on from it.
    qint32 lastEntry = 0;
};

/// The not-found result of a lookup.
inline const QString kNoTranslation = QStringLiteral("Нет перевода");

/// The engine (VocCore: VocTable, VocTop, VocLoaded) with the lookup state,
/// the dictionary files of a file system and Qt's text.
class Translation : public VocCore {
public:
    explicit Translation(const FileSystem& fs) : fs_(fs) {}

    /// Replaces the table with the files that the load mode code names (see
    /// LoadVocabularies): VocLoaded and VocTop go to 0 first, so the new
    /// entries overwrite the table from index 0.  Start-up and the options
    /// dialog load this way.  One Russian message per file not read.
    QStringList reload(qint32 mode) {
        VocLoaded = 0;
        VocTop = 0;
        return LoadVocabularies(mode);
    }
    /// Replaces the table with the entries of one file's bytes.
    Outcome reloadBytes(QByteArray bytes) {
        VocLoaded = 0;
        VocTop = 0;
        return LoadVocBytes(std::move(bytes));
    }

    /// Appends the files that the load mode code names: 1 both, 2 vocE-R,
    /// 3 vocR-E; any other code loads nothing and changes nothing.  Returns
    /// one Russian message for each dictionary file that could not be read.
    QStringList LoadVocabularies(qint32 mode);

    /// Appends the entries of the file at the dictionary folder (the program
    /// folder or its share folder, DataFolders.h) followed by
    /// `name` ("\vocE-R") and leaves VocTop at the last entry.  A file that
    /// cannot be read adds nothing and gives its message.
    Outcome LoadVocFile(const QString& name);

    /// Parses a whole dictionary file's bytes as LoadVocFile does.  When
    /// memory runs out the table stays as it was and the Russian message
    /// says so.
    Outcome LoadVocBytes(QByteArray bytes);

    // ---- Entry accessors -------------------------------------------------
    /// Key as text, trailing spaces removed, A..Z folded; "" outside the table.
    QString GetEntryKey(qint32 index) const;
    /// The byte after the separator (0 when the text is the separator alone,
    /// and outside the table).
    int GetEntryMark(qint32 index) const;
    /// Text as characters, Tabs as spaces, leading spaces removed; "" outside.
    QString GetEntryText(qint32 index) const;

    // ---- Lookup ----------------------------------------------------------
    qint32 LookupIndex = 0;
    QString LookupKey;
    bool LookupFound = false;

    /// Looks up `target` (compared as it is with comparison-form keys) and
    /// keeps where it ended in LookupIndex, LookupKey and LookupFound.
    LookupResult lookUp(const QString& target);

    /// The text of lookUp(target): the translation or kNoTranslation.
    QString FindTranslation(const QString& target);

    /// Refills `view` with the headwords that begin with `prefix`, walking on
    /// from `from`, the lookup of `prefix`.  Leaves the list alone when the
    /// entry box's caret is at 0; otherwise LookupKey ends on the last key
    /// read.
    void FillCompletionList(const QString& prefix, const LookupResult& from, CompletionView& view);

    /// LookupState in the engine's form, and back.
    LookupState16 lookupState() const;
    void setLookupState(const LookupState16& state);

private:
    const FileSystem& fs_;
};

}  // namespace quill
