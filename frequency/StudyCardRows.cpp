// The rows of study cards under the English rules (englishCardRows of
// StudyCards.h): the grouping by dictionary form, with a word too long to be
// any form kept whole as a group of its own.
#include <QHash>
#include <algorithm>
#include <iterator>

#include "english/HeadwordIndex.h"
#include "frequency/StudyCards.h"

namespace quill {

namespace {

// The characters a dictionary-form key leaves out (englishKey).
bool leftOutOfKey(char16_t c) {
    return c == u'\'' || c == u'-' || c == 0x2019 || c == 0x2018 || c == u'`';
}

qsizetype keyLength(QStringView word) {
    qsizetype n = word.size();
    for (QChar c : word)
        n -= leftOutOfKey(c.unicode()) ? 1 : 0;
    return n;
}

// Which of `ranked` are groups of their own for certain.  Such a word is its
// own dictionary form (its key is longer than the rules' bound) and its key
// is the word in lower case.  No word within the bound has a form or key
// that long; a longer word might, through its key or the word it is a
// possessive of ("...'s"), so a word shares its length of letters with no
// such word.
std::vector<bool> aloneWords(const std::vector<RankedWord>& ranked, qsizetype bound) {
    std::vector<bool> alone(ranked.size(), false);
    QHash<qsizetype, int> longKeys;  // key length -> how many long words may have it
    for (const RankedWord& w : ranked) {
        if (w.word.size() <= bound)
            continue;
        const qsizetype length = keyLength(w.word);
        ++longKeys[length];
        if (length != w.word.size())
            ++longKeys[length - 1];
    }
    if (longKeys.isEmpty())
        return alone;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const QString& w = ranked[i].word;
        alone[i] = w.size() > bound && keyLength(w) == w.size() && longKeys.value(w.size()) == 1;
    }
    return alone;
}

}  // namespace

std::vector<FormGroup> englishCardRows(std::vector<RankedWord> ranked, Translation& translation, EnglishRules& rules,
                                       const KnownIndex* known) {
    const std::vector<bool> alone = aloneWords(ranked, wordLengthBound(translation.table()));
    std::vector<FormGroup> single;
    std::vector<RankedWord> rest;
    rest.reserve(ranked.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        RankedWord& w = ranked[i];
        if (alone[i]) {
            single.push_back({w.word.toLower(), w.word, w.count, w.firstSeen, {w.word}});
            continue;
        }
        // As leaveOutKnownForms leaves a listed word out.
        if (known) {
            const QString form = rules.lemma(w.word);
            if (form != w.word && known->contains(form))
                continue;
        }
        rest.push_back(std::move(w));
    }
    std::vector<RankedWord>().swap(ranked);
    std::vector<FormGroup> grouped = groupForms(rest, rules);
    if (single.empty())
        return grouped;
    // The order of groupForms: counts down, ties by the first occurrence.
    auto before = [](const FormGroup& a, const FormGroup& b) {
        return a.count != b.count ? a.count > b.count : a.firstSeen < b.firstSeen;
    };
    std::stable_sort(single.begin(), single.end(), before);
    std::vector<FormGroup> rows;
    rows.reserve(grouped.size() + single.size());
    std::merge(std::make_move_iterator(grouped.begin()), std::make_move_iterator(grouped.end()),
               std::make_move_iterator(single.begin()), std::make_move_iterator(single.end()), std::back_inserter(rows),
               before);
    return rows;
}

}  // namespace quill
