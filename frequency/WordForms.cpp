#include "frequency/WordForms.h"

#include <QHash>
#include <algorithm>

#include "frequency/ListItem.h"
#include "platform/TextCompare.h"

namespace quill {

std::vector<RankedWord> rankedWords(const CountResult& result) {
    std::vector<RankedWord> out;
    out.reserve(std::size_t(result.items.size()));
    for (qsizetype i = 0; i < result.items.size(); ++i) {
        const QString& item = result.items.at(i);
        out.push_back({itemWord(item), itemCount(item), result.firstSeen.value(i, qint32(i))});
    }
    return out;
}

std::vector<RankedWord> rankedWords(const WordRanking& ranking) {
    std::vector<RankedWord> out;
    out.reserve(std::size_t(ranking.size()));
    for (qsizetype i = 0; i < ranking.size(); ++i)
        out.push_back({QString::fromLatin1(ranking.word(i)), ranking.count(i), qint32(ranking.firstSeen(i))});
    return out;
}

namespace {

// formKey of `word`, whose own lower-case form is `own`.  The translations
// these lookups find are never shown: a list of a million words asks this a
// million times, so the key stays in the engine's text until it is kept.
QString keyOf(Translation& t, const QString& word, const QString& own) {
    const Text16 form = typedForm16(text16(word));
    if (t.lookUp(form).found)
        return own;
    const Inflection rule = t.inflect(form);
    return rule.found ? qtText(rule.base) : own;
}

}  // namespace

QString formKey(Translation& t, const QString& word) {
    return keyOf(t, word, word.toLower());
}

namespace {

// Where a word goes: its group's key, what the group shows when none of its
// forms is the base, and whether this word is the base.
struct Placing {
    QString key;
    QString shown;
    bool isBase = false;
};

// The groups of `ranked` under the placings that `keyOf(word, own)` gives,
// `own` being the word in lower case.
template <class KeyOf>
std::vector<FormGroup> groupBy(const std::vector<RankedWord>& ranked, KeyOf&& keyOf) {
    std::vector<FormGroup> groups;
    QHash<QString, std::size_t> byKey;
    // Most words of a long list are their own group: room for all at once.
    groups.reserve(ranked.size());
    byKey.reserve(qsizetype(ranked.size()));
    for (const RankedWord& w : ranked) {
        const QString own = w.word.toLower();
        const Placing placing = keyOf(w.word, own);
        const QString& key = placing.key;
        // A group's place plus one; 0 for a key met for the first time.
        std::size_t& place = byKey[key];
        if (place == 0) {
            groups.push_back({key, placing.shown, 0, w.firstSeen, {}});
            place = groups.size();
        }
        FormGroup& g = groups[place - 1];
        g.count += w.count;
        g.firstSeen = std::min(g.firstSeen, w.firstSeen);
        g.forms.append(w.word);
        // The base itself shows as spelled in the text.
        if (placing.isBase)
            g.word = w.word;
    }
    // First occurrences are distinct, so the order is total.
    std::sort(groups.begin(), groups.end(), [](const FormGroup& a, const FormGroup& b) {
        return a.count != b.count ? a.count > b.count : a.firstSeen < b.firstSeen;
    });
    return groups;
}

}  // namespace

std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, Translation& t) {
    // LookupState ends as the last word's lookups leave it.
    return groupBy(ranked, [&](const QString& word, const QString& own) {
        QString key = keyOf(t, word, own);
        const bool isBase = own == key;
        return Placing{key, key, isBase};
    });
}

std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, EnglishRules& rules) {
    return groupBy(ranked, [&](const QString& word, const QString& own) {
        const QString form = rules.lemma(word);
        QString key = englishFormKey(rules, word);
        // "email" is the base of a group shown as the dictionary's "e-mail".
        const bool isBase = englishKey(own) == key;
        return Placing{std::move(key), form, isBase};
    });
}

QString englishFormKey(EnglishRules& rules, const QString& word) {
    return englishKey(rules.lemma(word)).toLower();
}

std::vector<FormGroup> singleGroups(const std::vector<RankedWord>& ranked) {
    std::vector<FormGroup> groups;
    groups.reserve(ranked.size());
    for (const RankedWord& w : ranked)
        groups.push_back({w.word.toLower(), w.word, w.count, w.firstSeen, {w.word}});
    return groups;
}

QString formGroupText(const FormGroup& group) {
    QString text = listItemText(group.word, group.count);
    if (group.forms != QStringList{group.word})
        text += QStringLiteral(" — ") + group.forms.join(QStringLiteral(", "));
    return text;
}

}  // namespace quill
