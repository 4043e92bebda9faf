#pragma once
// The dictionary engine on 16-bit text, without Qt: the table of entries
// over the dictionary files' bytes, the key and text forms, the lookup, the
// completion walk, the suffix rules and one whole request of the entry box.
//   VocCore (the table) -> lookUp: a LookupResult, LookupState kept
//     -> completionList: the Completions for the typed word
//     -> inflect: the suffix rules' Inflection for a missing word
//     -> translateAndFill: a TranslateRequest (inputs as values) in, a
//        TranslateResult (text, found, completion list) out.
// `Translation` (Translation.h) owns one of these tables with the program's
// files and converts Qt's text at its edge; the companion's quick translate
// path runs on the engine directly, so that process never loads Qt.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/SystemCalls.h"
#include "platform/Text16.h"

namespace quill {

/// One dictionary entry.  The key and the text are byte strings in code page
/// 1251 that lie one after the other in a buffer the table keeps alive: the
/// text starts with the separator byte (Tab or I) right after the key.
/// Lengths are 64-bit: a line of any length that fits in memory is held whole.
struct VocEntry {
    const char* key = nullptr;
    std::int64_t keyLength = 0;
    std::int64_t textLength = 0;  // at least 1 (the separator)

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
    bool operator==(const TableAllocator<U>&) const {
        return true;
    }
};

/// A whole file's bytes in memory of its own; unmapped when destroyed.
struct MappedBytes {
    const char* data = nullptr;
    std::size_t size = 0;  // of the mapping
    MappedBytes() = default;
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;
    ~MappedBytes();
};

/// What reading a dictionary file gave.
struct FileBytes {
    std::unique_ptr<MappedBytes> map;
    std::size_t length = 0;  // bytes read
    int error = 0;           // errno of a failed read, else 0
    bool tooLarge = false;   // larger than the machine's memory: not read
    bool ok() const { return error == 0 && !tooLarge; }
};

/// Reads the whole open file `fd` (not closed) through `sys` into memory of
/// its own, mapped in 2 MiB pages where the system allows.
FileBytes readWholeFile(SystemCalls& sys, int fd);

/// Whether `length` bytes at `data` hold at least one CR LF.  Every line of a
/// dictionary file ends so; a non-empty file without one (a file with Unix
/// line ends, or not a dictionary at all) would be parsed as one entry that
/// runs to its end, and is refused instead.
bool hasLineEnds(const char* data, std::size_t length);

// ---- Key and text forms (in place; each returns the new length) ----------

/// Removes the en dash, hyphen, apostrophe, the two single quotation marks,
/// the grave accent, brackets, the vertical bar and the space, and folds ё/Ё
/// to е.  Everything else (Tab, full stop, comma, digits, letter case) stays.
std::size_t normalizeKeyInPlace(char16_t* d, std::size_t n);
/// A..Z folded to a..z; every other character (Cyrillic capitals too) kept.
void lowerLatinInPlace(char16_t* d, std::size_t n);
/// Every Tab becomes a space.
void replaceTabsInPlace(char16_t* d, std::size_t n);

/// normalizeKeyInPlace on the whole of `text`.
void normalizeKey16(Text16& text);
Text16 lowerLatin16(Text16 text);
/// The form a typed word is looked up in: normalized, then A..Z folded.
Text16 typedForm16(Text16View typed);

/// The not-found result of a lookup: «Нет перевода».
inline constexpr std::u16string_view kNoTranslation = u"Нет перевода";

// ---- Lookup and completion -----------------------------------------------

/// LookupState: where the last lookup ended.  Every lookup overwrites it;
/// the completion walk changes only LookupKey.
struct LookupState {
    /// The table index the last lookup ended on.
    std::int32_t LookupIndex = 0;
    /// The comparison-form key read last; after a hit, the key that matched.
    Text16 LookupKey;
    /// The last lookup found its word.
    bool LookupFound = false;
};

/// Where a lookup ended and what it found.
struct LookupResult {
    /// The index the lookup ended on; after a homonym group the entry after
    /// the group.
    std::int32_t index = 0;
    /// The comparison-form key read last; after a hit, the key that matched.
    Text16 key;
    bool found = false;
    /// The translation, or kNoTranslation.
    Text16 text;
    /// The last entry the lookup stood on: `index`, or the group's last
    /// entry after a homonym group.  The completion walk goes on from it.
    std::int32_t lastEntry = 0;
};

/// What the entry box holds when a request is made: its text and where its
/// caret stands (SelStart).
struct EntryBox {
    Text16 text;
    int caret = 0;
};

/// The headwords of a completion list, kept end to end in one buffer: a
/// keystroke that fills the list to its 500 items grows two arrays instead of
/// allocating each headword on its own.
class Headwords {
public:
    class const_iterator {
    public:
        const_iterator(const Headwords* list, std::size_t i) : list_(list), i_(i) {}
        Text16View operator*() const { return (*list_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }

    private:
        const Headwords* list_;
        std::size_t i_;
    };

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    Text16View operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return Text16View(chars_).substr(begin, ends_[i] - begin);
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(Text16View item) {
        chars_.append(item);
        ends_.push_back(chars_.size());
    }
    /// Puts the items from `start` on in the opposite order.
    void reverseFrom(std::size_t start);

    bool operator==(const Headwords&) const = default;

private:
    Text16 chars_;                   // every headword, one after another
    std::vector<std::size_t> ends_;  // where each headword ends in chars_
};

/// What a request does to the completion list under the entry box.
struct Completions {
    /// The list is replaced by `items`; false: it stays as it was (the caret
    /// stood at 0, or the word was not looked up).
    bool replaced = false;
    /// The headwords, in the order the list shows them.
    Headwords items;
};

class VocKeyFilter;

/// The table of entries: VocTable, VocTop, VocLoaded and the bytes the
/// entries point into.
class VocCore {
public:
    VocCore() = default;
    VocCore(const VocCore&) = delete;
    VocCore& operator=(const VocCore&) = delete;

    std::vector<VocEntry, TableAllocator<VocEntry>> VocTable;
    std::int32_t VocTop = 0;
    std::int32_t VocLoaded = 0;

    /// Appends the entries of `length` bytes at `data`, which `owner` keeps
    /// alive as long as the entries are there, and leaves VocTop at the last
    /// entry.  A load with VocLoaded at 0 replaces every entry.  When memory
    /// runs out the table is left as it was before and false is returned.
    bool appendBytes(std::shared_ptr<const void> owner, const char* data, std::size_t length);

    bool inTable(std::int32_t index) const {
        return index >= 0 && index <= VocTop && std::size_t(index) < VocTable.size();
    }
    /// Key as text, trailing spaces removed, A..Z folded; empty outside the
    /// table.  `out`'s storage is reused.
    void entryKeyInto(std::int32_t index, Text16& out) const;
    Text16 entryKey(std::int32_t index) const;
    /// The byte after the separator (0 when the text is the separator alone,
    /// and outside the table).
    int entryMark(std::int32_t index) const;
    /// Text as characters, Tabs as spaces, leading spaces removed; empty
    /// outside the table.
    Text16 entryText(std::int32_t index) const;
    /// True when the entry's separator is the letter I (a numbered homonym).
    bool isNumberedEntry(std::int32_t index) const;
    /// compareText16(target, the comparison form of entry `index`'s key),
    /// read straight from the key's bytes without building the form (an
    /// entry outside the table has the empty key).
    int compareWithKey(Text16View target, std::int32_t index) const;

    /// Binary search and walk over comparison-form keys for `target`
    /// (compared as it is), then the numbered homonym group or one same-key
    /// neighbour joined.
    LookupResult search(Text16View target) const;

    /// The completion walk from `from`, the lookup of `prefix`: appends the
    /// headwords to `items` in the list's order and returns the last key
    /// read.  `entryIsPrefix`: the entry box's text equals `prefix` (as keys
    /// compare); when it does not, the walk stops after its second item.
    Text16 completionWalk(Text16View prefix, const LookupResult& from, bool entryIsPrefix, Headwords& items) const;

    /// Grows with every load, so what is read from the table once (the
    /// English rules' headword index) knows when to read it again.
    std::uint64_t generation() const { return generation_; }

    /// The key filter of the table as loaded now, made on its first use
    /// after a load (on whichever thread asks; the lookups never need it).
    std::shared_ptr<const VocKeyFilter> keyFilter() const;

private:
    friend class EntryProbe;
    /// Where a search for `target` (not empty) ends and whether it found
    /// its word: the halving, then the walk to the neighbours.
    struct Located {
        std::int32_t index = 0;
        bool found = false;
    };
    Located locate(Text16View target) const;

    std::vector<std::shared_ptr<const void>> owners_;  // what the entries point into
    std::uint64_t generation_ = 0;
    mutable std::mutex filterLock_;
    mutable std::shared_ptr<const VocKeyFilter> filter_;
};

/// The comparison forms of a table's keys in a Bloom filter, read from the
/// table once: a word that the filter does not hold is no key of the table,
/// so a search for it can only fail.  A list of a million words grouped
/// under the dictionary's keys mostly holds words that have no entry; each
/// is then answered by one probe of a filter small enough to stay in the
/// processor's cache (16 bits a key, three of them set in one 64-bit word;
/// about one word in 200 that no key has still goes on to the search).
class VocKeyFilter {
public:
    explicit VocKeyFilter(const VocCore& table);
    /// False when no key of the table compares equal to `target` (letter
    /// case folded, as search compares); true when one may.
    bool mayHave(Text16View target) const { return mayHaveHash(hashOf(target)); }
    /// The same in two steps, for many words in a row: the hash of
    /// `target`, with which its word of the filter can be fetched from memory
    /// (prefetch) while other words are made ready, and the answer.
    static std::uint64_t hashOf(Text16View target);
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&words_[std::size_t(hash >> shift_)]); }
    bool mayHaveHash(std::uint64_t hash) const;
    /// The table's generation when the filter was read.
    std::uint64_t generation() const { return generation_; }
    /// Bytes held.
    std::size_t bytes() const { return words_.size() * sizeof(std::uint64_t); }

private:
    std::vector<std::uint64_t> words_;
    int shift_ = 64;
    std::uint64_t generation_ = 0;
};

/// Whether words have an entry, for many words in a row (grouping a list):
/// exactly what search's `found` says, without the text of the entry and
/// with the key filter refusing most missing words at once.  Reads the
/// table only; no LookupState changes.
class EntryProbe {
public:
    explicit EntryProbe(const VocCore& table) : table_(table), filter_(table.keyFilter()) {}
    bool has(Text16View target) const {
        return !target.empty() && filter_->mayHave(target) && table_.locate(target).found;
    }
    /// has() in two steps: the hash of `target`, its part of the filter
    /// fetched meanwhile, then the answer.
    std::uint64_t prepare(Text16View target) const {
        const std::uint64_t hash = VocKeyFilter::hashOf(target);
        filter_->prefetch(hash);
        return hash;
    }
    bool has(Text16View target, std::uint64_t hash) const {
        return !target.empty() && filter_->mayHaveHash(hash) && table_.locate(target).found;
    }
    const VocCore& table() const { return table_; }

private:
    const VocCore& table_;
    std::shared_ptr<const VocKeyFilter> filter_;
};

/// lookUp: search, keeping where it ended in `state`.
LookupResult lookUp(const VocCore& table, Text16View target, LookupState& state);

/// The completion list for `prefix` (the typed word in comparison form),
/// walking on from `from`, the lookup of `prefix`.  Left as it is when the
/// entry box's caret is at 0; otherwise the state's LookupKey ends on the
/// last key read.
Completions completionList(const VocCore& table, Text16View prefix, const LookupResult& from, const EntryBox& entry,
                           LookupState& state);

/// What the suffix rules make of a word that was not found.
struct Inflection {
    /// The text to show: the applying rule's label with the base's
    /// translation, or kNoTranslation when no rule applies.
    Text16 text;
    /// The base form that the applying rule looked up last ("book" for
    /// "books", "walk" for "walked" when "walke" is missing); empty when no
    /// rule applies.
    Text16 base;
    /// The base form has an entry.
    bool found = false;
};

/// The suffix rules for `word` (in comparison form, as the entry box looks
/// it up): the first rule whose ending fits applies.  The state ends on the
/// last base-form lookup.
Inflection inflect(const VocCore& table, Text16View word, LookupState& state);

/// The base and `found` that inflect gives for `word`, without the text
/// (left empty) and without a LookupState: the suffix rules for a list of
/// words, whose translations are never shown.
Inflection inflectBase(const EntryProbe& probe, Text16View word);

/// Which words a load mode lets through to a lookup: with only the English
/// dictionary a word must begin below "{" (code page 1251 code 123), with
/// only the Russian one at "А" (192) or above.
enum class LoadFilter { Both, English, Russian };

/// The filter of a LoadMode text: "E-R" English, "R-E" Russian (letter case
/// aside), anything else Both.
LoadFilter loadFilterOf(Text16View loadMode);

/// Whether a typed word in comparison form (not empty) passes `filter`.
/// A first character the code page cannot hold counts as "?" (63).
bool passesFilter(Text16View word, LoadFilter filter);

/// One request of the entry box, its inputs as values.
struct TranslateRequest {
    /// The entry box: its text is what is translated, and the completion
    /// walk reads it and the caret.
    EntryBox entry;
    LoadFilter filter = LoadFilter::Both;
    /// What is looked up instead of the entry box's whole text (the English
    /// rules look up the word trimmed of punctuation around it); empty: the
    /// text itself.
    std::optional<Text16> word;
};

/// What one request of the entry box gives, whole.
struct TranslateResult {
    /// The word was empty: the completion list was emptied, nothing else.
    bool cleared = false;
    /// The request went on to a lookup; `text` is then the text to show.
    bool shown = false;
    /// An entry was found: the word's own, or the base form of the suffix
    /// rule that applied (LookupFound after the request).
    bool found = false;
    /// The text to show, Tabs as spaces.
    Text16 text;
    /// The completion list after the request.
    Completions completions;
};

/// The entry box's request: comparison form, the load mode check, the
/// lookup, the completion list and the suffix rules for a missing word.
/// The state ends on the request's last lookup.
TranslateResult translateAndFill(const VocCore& table, const TranslateRequest& request, LookupState& state);

}  // namespace quill
