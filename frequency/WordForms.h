#pragma once
// Word forms together: the rows of a word list with the forms of one
// dictionary word joined under its base form.
//
// Data flow:
//   CountResult (list items + first-occurrence places)
//     -> rankedWords: {word, count, firstSeen} in list order
//     -> groupForms: each word's key (formKey: its own lower-case form when
//        the dictionary has an entry for it; otherwise the base form that the
//        suffix rules of the dictionary engine find an entry for),
//        words with one key summed into one FormGroup, groups ranked by count
//        descending, ties by the earliest first occurrence of their forms
//     -> formGroupText: the row "book    <Tab>120 — book, books".
// With English rules the key is the word's dictionary form instead
// (groupForms with EnglishRules).  singleGroups makes the plain list in the
// same shape, so coverage and cards take either.

#include <QString>
#include <QStringList>
#include <vector>

#include "dictionary/Translation.h"
#include "english/EnglishRules.h"
#include "frequency/WordCount.h"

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

/// The key under which `word` is grouped: its own lower-case form when the
/// dictionary has an entry for it or when the suffix rules find none, else
/// the base form that the rules found an entry for ("book" for "books" and
/// "Book's", "walk" for "walked").
QString formKey(Translation& translation, const QString& word);

/// The list with forms together.  A word whose key differs from its own
/// lower-case form joins that key's group, whether or not the base itself is
/// listed (a known base leaves its forms a group of their own).  The groups
/// are ranked by count descending, ties by the earliest first occurrence.
/// Leaves the dictionary's LookupState behind.
std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, Translation& translation);

/// The list with forms together under their dictionary forms (English
/// rules, english/DictionaryForms.h): went, goes, gone and going under "go";
/// is, was and were under "be".  Ranked as groupForms above.  The caller
/// has synced `rules` with the loaded dictionary.
std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, EnglishRules& rules);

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
