#pragma once
// Study cards from the user's own text: a UTF-8 file that flashcard programs
// import as it is, one line per list row.
//
// Data flow:
//   rows (FormGroup, WordForms.h: the plain list or forms together)
//   + the text (SentenceText: the file's bytes in place, or decodePlainText)
//     -> firstSentences: one pass over the text, words found by the same
//        rules as the count (runs of A-Z, a-z and the apostrophe, ended by a
//        space, CR or LF; other characters skipped without ending a word),
//        letter case ignored; the first sentence that holds one of a row's
//        forms
//     -> studyCards: word, translation (answerListed), count, share,
//        sentence
//     -> studyCardsFile: the header lines of Anki's plain-text import, then
//        fields escaped for HTML (the word in <b>...</b>, line breaks as
//        <br>), Tab-separated, LF after each line; the forms met in the text
//        and the tags ("quillmere" and the text's file name) last;
//        writeStudyCardsFile streams the same bytes to a file as they are
//        made.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "dictionary/Translation.h"
#include "frequency/KnownIndex.h"
#include "frequency/WordForms.h"
#include "platform/FileSystem.h"
#include "platform/Outcome.h"

namespace quill {

/// A sentence of the text and where the word lies in it.
struct SentenceHit {
    /// The sentence with its white space (line breaks, Tabs, runs of spaces,
    /// other control characters) as single spaces; a sentence longer than
    /// kSentenceLimit is cut to the words around the word, "…" marking each
    /// cut.  Empty when the word was not found.
    QString text;
    qsizetype wordAt = -1;  // -1 when not found
    qsizetype wordLength = 0;

    static constexpr qsizetype kSentenceLimit = 600;
};

/// For each entry of `wanted` (the spellings of one row), the first sentence
/// of `text` that holds one of them as a word, compared without regard to
/// letter case.  A sentence ends after ".", "!", "?" or "…" (closing quotes
/// and brackets may follow) where a space, a line break or the end of the
/// text comes next, and at a blank line.  A full stop right after a title
/// ("Mr", "Mrs", "Dr", ...), a single capital (an initial) or a single letter
/// after a full stop ("e.g.") ends none.
std::vector<SentenceHit> firstSentences(QStringView text, const std::vector<QStringList>& wanted);

/// The text whose sentences the cards show: a 16-bit text, or the bytes of a
/// text file read as decodePlainText (PlainText.h) reads them.  Bytes that
/// are their characters one to one (ASCII, code page 1251) are searched in
/// place, so a text costs its own size rather than a copy twice as large.
class SentenceText {
public:
    SentenceText() = default;
    SentenceText(QStringView text) : text_(text) {}     // NOLINT(google-explicit-constructor)
    SentenceText(const QString& text) : text_(text) {}  // NOLINT(google-explicit-constructor)
    /// The characters of a file's bytes; the bytes are kept where they are
    /// the characters, else decoded once and dropped.
    static SentenceText ofFileBytes(QByteArray bytes);
    /// True when the bytes are searched in place (tests, benchmarks).
    bool inPlace() const { return inPlace_; }
    /// firstSentences of this text.
    std::vector<SentenceHit> firstSentences(const std::vector<QStringList>& wanted) const;

private:
    QByteArray bytes_;
    bool inPlace_ = false;
    QString decoded_;
    QStringView text_;  // a text given as such
};

struct StudyCard {
    QString word;
    /// What the entry box shows for the word; empty when the dictionary has
    /// no entry for it or its base.
    QString translation;
    qint64 count = 0;
    /// The share as the word list shows it: the whole percent and "%".
    QString share;
    SentenceHit sentence;
    /// The forms of the word met in the text (the row's forms; the word
    /// itself for a row of the plain list).
    QStringList forms;
};

/// The rows of the cards under the English rules: the words of `ranked`
/// (in list order) less those whose dictionary form is in `known` (when
/// given), grouped by dictionary form: the rows leaveOutKnownForms and
/// groupForms(ranked, rules) make, in the same order.  A word that can only
/// be a group of its own (longer than every headword and ending, with no
/// apostrophe or hyphen, and no other word of its length of letters) is
/// made that group without the grouping's copies of it: a text of one word
/// of megabytes costs that word once.
std::vector<FormGroup> englishCardRows(std::vector<RankedWord> ranked, Translation& translation, EnglishRules& rules,
                                       const KnownIndex* known = nullptr);

/// The cards of `rows`, in their order, for the text `text` of `total`
/// running words.  Leaves the dictionary's LookupState behind.  With
/// `english` (the English rules' switch on) a word's translation is what
/// EnglishRules::answer says for it.
std::vector<StudyCard> studyCards(const std::vector<FormGroup>& rows, const SentenceText& text, qint64 total,
                                  Translation& translation, EnglishRules* english = nullptr);

/// One field of a line: &, <, > and " as HTML entities (a flashcard program
/// reads fields as HTML, and a field that starts with a quote would otherwise
/// be taken as a quoted one), a Tab as "&#9;", each line break (CR LF, CR or
/// LF) as "<br>", so a line is always one record.
QString cardField(QStringView text);

/// The header lines that let Anki (2.1.55 and later) import the file with no
/// setting changed: fields separated by Tabs, read as HTML, the columns'
/// names, and the last column as the note's tags.
QByteArray studyCardsHeader();

/// The tags of every card of the text named `textName` (a path or a file
/// name; empty for none): "quillmere" and the file name, separated by a
/// space; in the file name every space, other white space, control
/// character and quote is "_", since tags are separated by spaces.
QString studyCardsTags(const QString& textName);

/// The file: studyCardsHeader, then for each card "word<Tab>translation<Tab>
/// count<Tab>share<Tab>sentence<Tab>forms<Tab>tags" and LF, in UTF-8 without
/// a byte-order mark; the forms are joined by ", "; every field but the tags
/// goes through cardField, and the sentence has its word in <b>...</b>.
QByteArray studyCardsFile(const std::vector<StudyCard>& cards, const QString& textName = QString());

/// studyCardsFile written into `sink` a piece at a time (about a megabyte
/// each), so the file is never held whole; it stops early once the sink
/// refuses a piece (the replacement then fails with the write's reason).
/// For FileSystem::replaceFile or a standard stream.
Outcome writeStudyCardsFile(const std::vector<StudyCard>& cards, const QString& textName, FileSink& sink);

/// The cards of `rows` for the text file at `textPath`, read again through
/// `fs`, of `total` running words; the text is dropped before they are
/// returned.  Fails with a Russian message when there are no rows or the
/// text cannot be read.
Result<std::vector<StudyCard>> studyCardsOfTextFile(const FileSystem& fs, const QString& textPath,
                                                    const std::vector<FormGroup>& rows, qint64 total,
                                                    Translation& translation, EnglishRules* english = nullptr);

}  // namespace quill
