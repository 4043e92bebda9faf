#pragma once
// The code module `Translation`: the dictionary engine (VocCore.h) with the
// program's dictionary files and Qt's text.  It owns one engine table and
// the lookup state, and converts only at its edge: Qt's text in, the
// engine's results (LookupResult, Inflection, TranslateResult) out.  See
// README.md in this folder for the whole data flow; in short:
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
//        returns the list's items
//     -> request (Request.cpp, the engine's translateAndFill): one change of
//        the entry box, its text and caret in, the text to show, whether an
//        entry was found and the completion list out
//     -> answer: what the program says for a word of a list.
//
// Keys are compared with compareText (platform/TextCompare.h) after
// NormalizeKey and LowerLatin (Normalize.h).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "dictionary/VocCore.h"
#include "platform/FileSystem.h"
#include "platform/Outcome.h"
#include "platform/TextCompare.h"

namespace quill {

/// What the program says for a word: a word of a list (the word list, the
/// export, study cards) or, with the English rules, a typed one.
/// Translation::answer gives it for the dictionary alone,
/// EnglishRules::answer with the English rules (english/EnglishRules.h).
struct WordAnswer {
    /// The word as looked up (with the English rules trimmed of the
    /// punctuation around it and in small letters; empty when nothing was
    /// left).
    QString word;
    /// An entry was found: the word's own, or its base form's.
    bool found = false;
    /// The entry found is the word's own (looked up as it is), not a base
    /// form's.
    bool ownEntry = false;
    /// The comparison-form key whose entry was found (the base's for a
    /// form); empty when nothing was found.
    QString key;
    /// With the English rules, the dictionary form: a headword's spelling, or
    /// the word itself.  Empty in the dictionary's own answer.
    QString lemma;
    /// The text to show, Tabs as spaces: the entry's text, the suffix rules'
    /// label with the base's text, or «Нет перевода».
    QString text;
    /// With the English rules, headwords near a word that was not found.
    QStringList suggestions;
};

/// The items of a completion list as Qt's text.
QStringList qtTexts(const Headwords& items);

/// The engine (VocCore: VocTable, VocTop, VocLoaded) with the lookup state,
/// the dictionary files of a file system and Qt's text.
class Translation {
    VocCore core_;
    LookupState state_;

public:
    explicit Translation(const FileSystem& fs) : fs_(fs) {}
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    /// The engine's table, for what reads it whole (the English rules'
    /// headword index, benchmarks).
    const VocCore& table() const { return core_; }

    /// The engine's table and its counters, under the program's names.
    std::vector<VocEntry, TableAllocator<VocEntry>>& VocTable = core_.VocTable;
    std::int32_t& VocTop = core_.VocTop;
    std::int32_t& VocLoaded = core_.VocLoaded;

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
    /// LookupState: where the last lookup ended (the engine's, under the
    /// program's names).
    std::int32_t& LookupIndex = state_.LookupIndex;
    Text16& LookupKey = state_.LookupKey;
    bool& LookupFound = state_.LookupFound;
    /// The whole of it, for work that runs the engine's lookups itself.
    const LookupState& lookupState() const { return state_; }
    void setLookupState(LookupState state) { state_ = std::move(state); }

    /// Looks up `target` (compared as it is with comparison-form keys) and
    /// keeps where it ended in LookupIndex, LookupKey and LookupFound.
    LookupResult lookUp(Text16View target);
    LookupResult lookUp(const QString& target);

    /// The text of lookUp(target): the translation or «Нет перевода».
    QString FindTranslation(const QString& target);

    /// The completion list for `prefix`, walking on from `from`, the lookup
    /// of `prefix`, with the entry box holding `entryText` and its caret at
    /// `caret`.  Left as it is (`replaced` false) when the caret is at 0;
    /// otherwise LookupKey ends on the last key read.
    Completions FillCompletionList(const QString& prefix, const LookupResult& from, const QString& entryText,
                                   int caret);

    /// The suffix rules for `word` (in comparison form, as the entry box
    /// looks it up).  LookupState ends on the last base-form lookup.
    Inflection inflect(Text16View word);

    /// One change of the entry box: `entryText` with the caret at `caret`,
    /// `loadMode` "Both", "E-R" or "R-E" (any other text counts as "Both").
    TranslateResult request(const QString& entryText, int caret, const QString& loadMode);
    /// The same with the request's inputs already in the engine's form.
    TranslateResult request(const TranslateRequest& request);
    /// A request's inputs from the entry box's text, caret and load mode.
    static TranslateRequest entryRequest(const QString& entryText, int caret, const QString& loadMode);

    /// How far answer() looks.
    enum class Reach {
        /// The word's own entry only (the frequency dictionary's rule).
        OwnEntry,
        /// Then, as the entry box does, the word in comparison form and the
        /// suffix rules' base.
        Forms,
    };
    /// What the program says for a listed word: its own entry (looked up as
    /// it is, and not «Нет перевода»); otherwise, with Reach::Forms, what the
    /// entry box shows for it, the suffix rules' label and base included.
    /// LookupState ends on the last lookup.
    WordAnswer answer(const QString& word, Reach reach = Reach::Forms);

private:
    bool appendBytes(std::shared_ptr<const void> owner, const char* data, std::size_t length) {
        return core_.appendBytes(std::move(owner), data, length);
    }

    const FileSystem& fs_;
};

}  // namespace quill
