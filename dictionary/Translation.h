#pragma once
// The dictionary engine, the code module that owns the dictionary table and
// the lookup state.
//
// Data flow:
//   vocE-R / vocR-E (code page 1251 lines "key<Tab or I>text CR LF")
//     -> LoadVocabularies / LoadVocFile: each file mapped whole (no copy),
//        one parsing pass; entries are views into that buffer, appended to
//        VocTable (indices 0..VocTop) without an allocation per entry
//     -> GetEntryKey / GetEntryMark / GetEntryText: the only readers of it
//     -> FindTranslation: binary search and walk on comparison-form keys,
//        homonym group and same-key neighbour joined; leaves LookupState
//     -> FillCompletionList: walks on from LookupState, fills a CompletionView
//     -> translateAndFill (TranslateRequest.h): the whole request of one
//        change of the entry box, suffix rules included.
//
// Keys are compared with compareText (platform/TextCompare.h) after
// NormalizeKey and LowerLatin (Normalize.h).

#include "FileSystem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quill {

/// One dictionary entry.  The key and the text are byte strings in code page
/// 1251 that lie one after the other in a buffer the table owns: the text
/// starts with the separator byte (Tab or I) right after the key.  Lengths
/// are 64-bit: a line of any length that fits in memory is held whole.
struct VocEntry {
    const char* key = nullptr;
    qint64 keyLength = 0;
    qint64 textLength = 0;  // at least 1 (the separator)

    const char* text() const { return key + keyLength; }
};

/// Memory for the dictionary table.  A large table gets its own mapping
/// aligned to 2 MiB and marked for huge pages, so filling it costs a few page
/// faults rather than one per 4 KiB; reserved room that no entry reaches is
/// never touched.  Small tables come from the ordinary heap.
void* allocateTable(std::size_t bytes);
void releaseTable(void* p, std::size_t bytes);

template <class T>
struct TableAllocator {
    using value_type = T;
    TableAllocator() = default;
    template <class U>
    TableAllocator(const TableAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateTable(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { releaseTable(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TableAllocator<U>&) const { return true; }
};

/// A whole file mapped read-only; unmapped when destroyed.
struct MappedBytes {
    const char* data = nullptr;
    std::size_t size = 0;
    MappedBytes() = default;
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;
    ~MappedBytes();
};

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

/// The not-found result of a lookup.
inline const QString kNoTranslation = QStringLiteral("Нет перевода");

class Translation {
public:
    explicit Translation(const FileSystem& fs) : fs_(fs) {}
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    // ---- Dictionary table ------------------------------------------------
    std::vector<VocEntry, TableAllocator<VocEntry>> VocTable;
    qint32 VocTop = 0;
    qint32 VocLoaded = 0;

    /// Loads the files that the load mode code names: 1 both, 2 vocE-R,
    /// 3 vocR-E; any other code loads nothing and changes nothing.  Returns
    /// one Russian message for each dictionary file that could not be read.
    QStringList LoadVocabularies(qint32 mode);

    /// Appends the entries of the file at the dictionary folder (the program
    /// folder or its share folder, DataFolders.h) followed by
    /// `name` ("\vocE-R") and leaves VocTop at the last entry.  A file that
    /// cannot be read adds nothing; its message goes to `*error`.
    bool LoadVocFile(const QString& name, QString* error = nullptr);

    /// Parses a whole dictionary file's bytes as LoadVocFile does.
    void LoadVocBytes(QByteArray bytes);

    // ---- Entry accessors -------------------------------------------------
    /// Key as text, trailing spaces removed, A..Z folded; "" outside the table.
    QString GetEntryKey(qint32 index) const;
    /// The byte after the separator (0 when the text is the separator alone,
    /// and outside the table).
    int GetEntryMark(qint32 index) const;
    /// Text as characters, Tabs as spaces, leading spaces removed; "" outside.
    QString GetEntryText(qint32 index) const;
    /// True when the entry's separator is the letter I (a numbered homonym).
    bool IsNumberedEntry(qint32 index) const;

    // ---- Lookup ----------------------------------------------------------
    qint32 LookupIndex = 0;
    QString LookupKey;
    bool LookupFound = false;

    /// The translation of `target` (compared as it is with comparison-form
    /// keys), or kNoTranslation; sets LookupIndex, LookupKey, LookupFound.
    QString FindTranslation(const QString& target);

    /// Refills `view` with the headwords that begin with `prefix`, walking on
    /// from where the last FindTranslation(prefix) left LookupState.
    void FillCompletionList(const QString& prefix, CompletionView& view);

private:
    bool inTable(qint32 index) const { return index >= 0 && index <= VocTop && index < qint32(VocTable.size()); }

    const FileSystem& fs_;
    std::vector<QByteArray> buffers_;  // the bytes the entries point into
    std::vector<std::unique_ptr<MappedBytes>> maps_;  // the mapped files they point into
    bool lastJoinedGroup_ = false;     // the last lookup joined a homonym group
};

}  // namespace quill
