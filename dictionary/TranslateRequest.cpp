#include "dictionary/TranslateRequest.h"

#include "dictionary/Normalize.h"
#include "platform/Codepage1251.h"

namespace quill {
namespace {

bool endsWith(const QString& word, const char* ending) {
    return word.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

// The label of a plural or a third-person form, from the base's translation.
QString partOfSpeechLabel(const QString& r) {
    const QString lower = r.toLower();
    const QStringView head = QStringView(lower).left(10);
    if (lower.startsWith(QLatin1String("n ")) || head.contains(QLatin1String(" n ")))
        return QStringLiteral("pl. ");
    if (lower.startsWith(QLatin1String("v ")) || head.contains(QLatin1String(" v ")))
        return QStringLiteral("3-е лицо ");
    if (lower.contains(QLatin1String(" n ")))
        return QStringLiteral("pl. ");
    if (lower.contains(QLatin1String(" v ")))
        return QStringLiteral("3-е лицо ");
    return QString();
}

}  // namespace

Inflection inflect(Translation& t, const QString& word) {
    Inflection r;
    const qsizetype n = word.size();
    // Every rule looks up one base form (the "ed" rule a second when the
    // first is missing); the last one looked up is the rule's base.
    auto lookUp = [&](const QString& form) {
        r.base = form;
        LookupResult looked = t.lookUp(form);
        r.found = looked.found;
        return std::move(looked.text);
    };
    auto base = [&](qsizetype cut) { return lookUp(word.left(n - cut)); };
    if (endsWith(word, "ies")) {
        r.text = lookUp(word.left(n - 3) + QLatin1Char('y'));
    } else if (endsWith(word, "es")) {
        r.text = QStringLiteral("сущ. от ") + base(2);
    } else if (endsWith(word, "ness")) {
        r.text = QStringLiteral("сущ. от ") + base(4);
    } else if (endsWith(word, "s")) {
        const QString text = base(1);
        r.text = partOfSpeechLabel(text) + text;
    } else if (endsWith(word, "ed")) {
        QString text = base(1);
        if (!r.found)
            text = base(2);
        r.text = QStringLiteral("p.p. ") + text;
    } else if (endsWith(word, "ion")) {
        r.text = base(3);
    } else if (endsWith(word, "ing")) {
        r.text = QStringLiteral("ing-овая форма, образ. от ") + base(3);
    } else if (endsWith(word, "ly")) {
        r.text = QStringLiteral("нареч., образ. от ") + base(2);
    } else {
        r.text = kNoTranslation;
    }
    return r;
}

QString inflectionFallback(Translation& t, const QString& word) {
    return inflect(t, word).text;
}

TranslateResult translateAndFill(Translation& t, const QString& entryText, const QString& loadMode,
                                 CompletionView& view) {
    TranslateResult r;
    const QString word = LowerLatin(NormalizeKey(entryText));
    if (word.isEmpty()) {
        view.clearItems();
        r.cleared = true;
        return r;
    }
    // A character the code page cannot hold counts as "?" (63).
    int code = cp1251FromChar(word.at(0).unicode());
    if (code < 0)
        code = 63;
    if (loadMode.compare(QLatin1String("E-R"), Qt::CaseInsensitive) == 0 && code > 122)
        return r;
    if (loadMode.compare(QLatin1String("R-E"), Qt::CaseInsensitive) == 0 && code < 192)
        return r;

    const LookupResult looked = t.lookUp(word);
    t.FillCompletionList(word, looked, view);
    QString result = looked.found ? looked.text : inflectionFallback(t, word);
    r.shown = true;
    r.text = ReplaceTabs(result);
    return r;
}

}  // namespace quill
