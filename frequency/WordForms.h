#pragma once
// Word forms together: the rows of a word list with the forms of one
// dictionary word joined under its base form.
//
// Data flow:
//   CountResult (list items + first-occurrence places)
//     -> rankedWords: {word, count, firstSeen} in list order
//     -> groupForms: each word's key (its own lower-case form when
//        the dictionary has an entry for it; otherwise the base form that the
//        suffix rules of the dictionary engine find an entry for),
//        words with one key summed into one FormGroup, groups ranked by count
//        descending, ties by the earliest first occurrence of their forms
//     -> formGroupText: the row "book    <Tab>120 — book, books".
// With English rules the key is the word's dictionary form instead
// (groupForms with EnglishRules).  singleGroups makes the plain list in the
// same shape, so coverage and cards take either.

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "dictionary/Translation.h"
#include "english/EnglishRules.h"
#include "frequency/TextCount.h"
#include "frequency/WordCount.h"
#include "platform/HugePages.h"

namespace quill {

/// One word of a count's list.
struct RankedWord {
    QString word;  // its spelling at the first occurrence
    qint64 count = 0;
    qint32 firstSeen = 0;  // its place among the text's distinct words in order of first occurrence
};

/// The list items of `result` with their first-occurrence places, in list
/// order.  An item without a place (a result put together by hand) takes its
/// list position.
std::vector<RankedWord> rankedWords(const CountResult& result);
/// The same straight from a count, with no list item text made on the way.
std::vector<RankedWord> rankedWords(const WordRanking& ranking);

/// One row of the list: a word alone, or a base form with its forms.
struct FormGroup {
    /// The group's key: the base form in lower case.
    QString key;
    /// What the row shows: the base's own spelling when the base is one of
    /// the forms, otherwise the key.
    QString word;
    /// The sum of the forms' counts.
    qint64 count = 0;
    /// The earliest first occurrence among the forms.
    qint32 firstSeen = 0;
    /// The listed words of the group, each spelled as listed, in list order.
    QStringList forms;
};

/// The list with forms together, held compactly: the groups as numbers,
/// their keys and shown words in one block, and the words that make a row
/// alone (on a long list nearly all) as nothing but their place in the list.
/// Grouped from a count, the spellings are read from the count itself
/// (held), so a list of a million words costs some megabytes beside its
/// count.  Rows are in rank order.
class GroupedForms {
public:
    qsizetype size() const { return qsizetype(order_.size()); }
    qint64 count(qsizetype row) const { return isGroup(row) ? groupAt(row).count : listed(row).count; }
    qint32 firstSeen(qsizetype row) const { return isGroup(row) ? groupAt(row).firstSeen : listed(row).firstSeen; }
    /// What the row shows (FormGroup::word): Latin-1 when read from a count.
    QAnyStringView word(qsizetype row) const;
    /// The group's key (FormGroup::key).
    QString key(qsizetype row) const;
    qsizetype formCount(qsizetype row) const { return isGroup(row) ? qsizetype(groupAt(row).members) : 1; }
    /// Form `k` of the row, spelled as listed, in list order.
    QAnyStringView form(qsizetype row, qsizetype k) const;
    /// Whether the row is its word alone (its text is then a list item).
    bool single(qsizetype row) const;
    /// Row `row` as a FormGroup.
    FormGroup group(qsizetype row) const;
    /// Every row as a FormGroup, in rank order.
    std::vector<FormGroup> rows() const;

private:
    template <class Words, class Place>
    friend GroupedForms groupWords(const Words& words, Place&& place);
    // A listed word: its first occurrence (grouped from a count, the count's
    // number for it, by which it is spelled), a tag of its lower-case form
    // while it is grouped, and its count.
    struct Listed {
        qint32 firstSeen = 0;
        quint32 tag = 0;
        qint64 count = 0;
    };
    struct Group {
        qint64 count = 0;
        qint32 firstSeen = 0;
        qint32 base = -1;  // the listed word that is the base itself, if any
        quint32 keyAt = 0, keyLength = 0;
        quint32 shownAt = 0, shownLength = 0;
        quint32 firstMember = 0, members = 0;
    };
    // An entry of order_ with this bit is a group's number; without it, the
    // number of a listed word that is a row alone.
    static constexpr quint32 kGroupRow = quint32(1) << 31;
    bool isGroup(qsizetype row) const { return (order_[std::size_t(row)] & kGroupRow) != 0; }
    const Group& groupAt(qsizetype row) const { return groups_[order_[std::size_t(row)] & ~kGroupRow]; }
    const Listed& listed(qsizetype row) const { return words_[order_[std::size_t(row)]]; }
    QStringView text(quint32 from, quint32 length) const {
        return QStringView(texts_.data() + from, qsizetype(length));
    }
    QAnyStringView spelling(quint32 word) const;

    // Megabytes each for a list of a million words: in huge pages from
    // 2 MiB on (HugePages.h), filled at a fault per 2 MiB.
    template <class T>
    using Array = std::vector<T, HugePageAllocator<T>>;
    std::shared_ptr<const WordRanking> ranking_;  // the count the words are spelled from, if any
    Array<Listed> words_;                         // the listed words, in list order
    Array<char16_t> spellings_;                   // without a count: the listed words one after the other
    Array<quint32> wordAt_;                       // where each of those begins, and the end
    Array<char16_t> texts_;                       // the groups' keys and shown words
    Array<Group> groups_;                         // in order of creation
    Array<quint32> members_;                      // the groups' words, group after group, each in list order
    Array<quint32> order_;                        // rank order of the rows
};

/// The list with forms together.  A word whose key differs from its own
/// lower-case form joins that key's group, whether or not the base itself is
/// listed (a known base leaves its forms a group of their own).  The groups
/// are ranked by count descending, ties by the earliest first occurrence.
/// A word's key is its own lower-case form when the dictionary has an entry
/// for it or when the suffix rules find none, else the base form that the
/// rules found an entry for ("book" for "books" and "Book's", "walk" for
/// "walked").  Leaves the dictionary's LookupState behind.
std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, Translation& translation);

/// The same straight from a count, without a string per word: the items of
/// `ranking` (those at `rows`, in that order, when given).  The groups hold
/// the count and spell its words from it; a re-ranking of it afterwards
/// leaves them as they are.  Reads the table only; the lookups' state ends
/// in `*state`, so a worker can group while the window's thread uses the
/// dictionary.
GroupedForms groupRankingForms(std::shared_ptr<const WordRanking> ranking, const std::vector<qint32>* rows,
                               const VocCore& table, LookupState* state);

/// The list with forms together under their dictionary forms (English
/// rules, english/DictionaryForms.h): went, goes, gone and going under "go";
/// is, was and were under "be".  Ranked as groupForms above.  The caller
/// has synced `rules` with the loaded dictionary.
std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, EnglishRules& rules);
/// The same held compactly.
GroupedForms groupEnglishForms(const std::vector<RankedWord>& ranked, EnglishRules& rules);

/// The key under which English rules group `word`: its dictionary form in
/// comparison form ("email" for "emails", whose form is "e-mail").
QString englishFormKey(EnglishRules& rules, const QString& word);

/// The plain list in the same shape: each word a group of its own, in the
/// given order.
std::vector<FormGroup> singleGroups(const std::vector<RankedWord>& ranked);

/// The row text of a group: listItemText(word, count), and where the group
/// is more than its word alone, " — " and the forms joined by ", ".  A single
/// word's row is exactly its list item; itemWord and itemCount read any row.
QString formGroupText(const FormGroup& group);

}  // namespace quill
