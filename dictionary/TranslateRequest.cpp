#include "TranslateRequest.h"

#include "Codepage1251.h"
#include "Normalize.h"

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

QString inflectionFallback(Translation& t, const QString& word) {
    const qsizetype n = word.size();
    auto base = [&](qsizetype cut) { return t.FindTranslation(word.left(n - cut)); };
    if (endsWith(word, "ies"))
        return t.FindTranslation(word.left(n - 3) + QLatin1Char('y'));
    if (endsWith(word, "es"))
        return QStringLiteral("сущ. от ") + base(2);
    if (endsWith(word, "ness"))
        return QStringLiteral("сущ. от ") + base(4);
    if (endsWith(word, "s")) {
        const QString r = base(1);
        return partOfSpeechLabel(r) + r;
    }
    if (endsWith(word, "ed")) {
        QString r = base(1);
        if (!t.LookupFound)
            r = base(2);
        return QStringLiteral("p.p. ") + r;
    }
    if (endsWith(word, "ion"))
        return base(3);
    if (endsWith(word, "ing"))
        return QStringLiteral("ing-овая форма, образ. от ") + base(3);
    if (endsWith(word, "ly"))
        return QStringLiteral("нареч., образ. от ") + base(2);
    return kNoTranslation;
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

    QString result = t.FindTranslation(word);
    t.FillCompletionList(word, view);
    if (!t.LookupFound)
        result = inflectionFallback(t, word);
    r.shown = true;
    r.text = ReplaceTabs(result);
    return r;
}

}  // namespace quill
