#pragma once
// Known words with English rules: a word is known when it or its dictionary
// form is known.
//
//   CountResult (known words already left out by the counter)
//     -> leaveOutKnownForms: the items whose dictionary form is known go too;
//        their counts join knownWords, so coverage, to_95 and to_98 count
//        them as known
//   marking an item or a group known
//     -> wordsToMark: its dictionary form and every listed form, each once.

#include <QStringList>

#include "english/EnglishRules.h"
#include "frequency/KnownIndex.h"
#include "frequency/WordCount.h"

namespace quill {

/// Leaves out of `result` the items whose word's dictionary form is in
/// `known`, adding their counts to knownWords.  TotalWords and the distinct
/// words stay as counted.  Returns how many items went.
qsizetype leaveOutKnownForms(CountResult& result, const KnownIndex& known, EnglishRules& rules);

/// What marking `listed` (the words of the checked items, or the forms of
/// the checked groups) stores: for each word its dictionary form, then the
/// word itself, each once, in that order.
QStringList wordsToMark(const QStringList& listed, EnglishRules& rules);

}  // namespace quill
