#include "frequency/KnownForms.h"

#include <QSet>

#include "frequency/ListItem.h"

namespace quill {

qsizetype leaveOutKnownForms(CountResult& result, const KnownIndex& known, EnglishRules& rules) {
    QStringList items;
    QList<qint32> firstSeen;
    items.reserve(result.items.size());
    firstSeen.reserve(result.firstSeen.size());
    qsizetype gone = 0;
    for (qsizetype i = 0; i < result.items.size(); ++i) {
        const QString& item = result.items.at(i);
        const QString word = itemWord(item);
        const QString form = rules.lemma(word);
        if (form != word && known.contains(form)) {
            result.knownWords += itemCount(item);
            ++gone;
            continue;
        }
        items.append(item);
        if (i < result.firstSeen.size())
            firstSeen.append(result.firstSeen.at(i));
    }
    result.items = std::move(items);
    result.firstSeen = std::move(firstSeen);
    return gone;
}

QStringList wordsToMark(const QStringList& listed, EnglishRules& rules) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& word : listed) {
        for (const QString& w : {rules.lemma(word), word}) {
            if (w.isEmpty() || seen.contains(w))
                continue;
            seen.insert(w);
            out.append(w);
        }
    }
    return out;
}

}  // namespace quill
