#include "frequency/WordForms.h"

#include <QHash>
#include <algorithm>

#include "dictionary/Normalize.h"
#include "dictionary/TranslateRequest.h"
#include "frequency/ListItem.h"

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

QString formTranslation(Translation& t, const QString& word, bool* found) {
    const QString form = LowerLatin(NormalizeKey(word));
    const LookupResult looked = t.lookUp(form);
    QString text = looked.text;
    bool ok = looked.found;
    if (!ok) {
        const Inflection rule = inflect(t, form);
        text = rule.text;
        ok = rule.found;
    }
    if (found)
        *found = ok;
    return ReplaceTabs(text);
}

QString formKey(Translation& t, const QString& word) {
    const QString own = word.toLower();
    const QString form = LowerLatin(NormalizeKey(word));
    if (t.lookUp(form).found)
        return own;
    const Inflection rule = inflect(t, form);
    return rule.found ? rule.base : own;
}

std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, Translation& t) {
    std::vector<FormGroup> groups;
    QHash<QString, std::size_t> byKey;
    for (const RankedWord& w : ranked) {
        const QString key = formKey(t, w.word);
        auto at = byKey.constFind(key);
        if (at == byKey.constEnd()) {
            at = byKey.insert(key, groups.size());
            groups.push_back({key, key, 0, w.firstSeen, {}});
        }
        FormGroup& g = groups[*at];
        g.count += w.count;
        g.firstSeen = std::min(g.firstSeen, w.firstSeen);
        g.forms.append(w.word);
        // The base itself shows as spelled in the text.
        if (w.word.toLower() == key)
            g.word = w.word;
    }
    // First occurrences are distinct, so the order is total.
    std::sort(groups.begin(), groups.end(), [](const FormGroup& a, const FormGroup& b) {
        return a.count != b.count ? a.count > b.count : a.firstSeen < b.firstSeen;
    });
    return groups;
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
