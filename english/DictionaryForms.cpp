#include "english/DictionaryForms.h"

#include <QVarLengthArray>
#include <algorithm>

namespace quill {

namespace {

// The endings a regular inflection can have, and the parts of speech that
// take each.
enum class Ending { S, Ed, Ing, Comparison };

std::uint8_t takes(Ending e) {
    switch (e) {
        case Ending::S:
            return PosNoun | PosVerb;
        case Ending::Ed:
        case Ending::Ing:
            return PosVerb;
        case Ending::Comparison:
            return PosAdjective;
    }
    return 0;
}

// The parts of speech that an article of an inflected form may give it:
// a plural is a noun, "-ing" and "-ed" forms are also nouns and adjectives.
std::uint8_t fits(Ending e) {
    switch (e) {
        case Ending::S:
            return PosNoun | PosVerb;
        case Ending::Ed:
            return PosVerb | PosAdjective;
        case Ending::Ing:
            return PosVerb | PosNoun | PosAdjective;
        case Ending::Comparison:
            return PosAdjective | PosAdverb;
    }
    return 0;
}

struct Candidate {
    QString base;
    Ending ending;
};

bool isVowel(QChar c) {
    const char16_t u = c.unicode();
    return u == u'a' || u == u'e' || u == u'i' || u == u'o' || u == u'u';
}

// A stem ending consonant-vowel-consonant ("hop", "rat", "us"), whose e was
// more likely dropped before -ing/-ed ("hoping", "rated") than never there:
// a short vowel before a single final consonant doubles it ("hopping").
bool endsCvc(const QString& s) {
    const qsizetype n = s.size();
    if (n < 2)
        return false;
    const QChar last = s[n - 1];
    if (isVowel(last) || last == u'w' || last == u'x' || last == u'y')
        return false;
    if (!isVowel(s[n - 2]))
        return false;
    return n == 2 || !isVowel(s[n - 3]);
}

// The stem ends in a doubled consonant that a short vowel doubled
// ("stopp", "plann", "bigg").
bool endsDoubled(const QString& s) {
    const qsizetype n = s.size();
    return n >= 3 && s[n - 1] == s[n - 2] && !isVowel(s[n - 1]) && s[n - 1] != u's';
}

// A doubled consonant that only a short vowel before it explains ("pott",
// "stopp"): its single form is tried first.  Letters that English doubles
// in a base of its own ("spell", "pass", "buzz", "stuff", "add") are not.
bool undoublesFirst(const QString& s) {
    if (!endsDoubled(s))
        return false;
    const QChar c = s.back();
    if (c == u'l' || c == u's' || c == u'z' || c == u'f' || c == u'd')
        return false;
    return endsCvc(s.left(s.size() - 1));
}

void add(QVarLengthArray<Candidate, 8>& out, const QString& base, Ending e) {
    if (base.size() >= 2)
        out.append({base, e});
}

// The suffix rules, most likely reading first.
void suffixCandidates(const QString& w, QVarLengthArray<Candidate, 8>& out) {
    const qsizetype n = w.size();
    if (n >= 3 && w.endsWith(u's') && !w.endsWith(QLatin1String("ss")) && !w.endsWith(QLatin1String("us")) &&
        !w.endsWith(QLatin1String("is"))) {
        add(out, w.left(n - 1), Ending::S);  // notes -> note, uses -> use
        if (w.endsWith(QLatin1String("es"))) {
            const QString stem = w.left(n - 2);
            if (stem.endsWith(u's') || stem.endsWith(u'x') || stem.endsWith(u'z') ||
                stem.endsWith(QLatin1String("ch")) || stem.endsWith(QLatin1String("sh")) || stem.endsWith(u'o'))
                add(out, stem, Ending::S);  // boxes -> box, goes -> go
        }
        if (w.endsWith(QLatin1String("ies")) && n >= 5)
            add(out, w.left(n - 3) + u'y', Ending::S);  // studies -> study
        if (w.endsWith(QLatin1String("ves")) && n >= 5) {
            add(out, w.left(n - 3) + u'f', Ending::S);  // wolves -> wolf
            add(out, w.left(n - 3) + QLatin1String("fe"), Ending::S);
        }
        return;
    }
    if (n >= 5 && w.endsWith(QLatin1String("men"))) {
        add(out, w.left(n - 3) + QLatin1String("man"), Ending::S);  // gentlemen -> gentleman
        return;
    }
    if (n >= 4 && w.endsWith(QLatin1String("ed"))) {
        const QString stem = w.left(n - 2);
        if (undoublesFirst(stem))
            add(out, stem.left(stem.size() - 1), Ending::Ed);  // potted -> pot, not "pott"
        if (endsCvc(stem)) {
            add(out, stem + u'e', Ending::Ed);  // hoped -> hope
            add(out, stem, Ending::Ed);         // edited -> edit
        } else {
            add(out, stem, Ending::Ed);         // walked -> walk
            add(out, stem + u'e', Ending::Ed);  // agreed -> agree, caused -> cause
        }
        if (endsDoubled(stem))
            add(out, stem.left(stem.size() - 1), Ending::Ed);  // stopped -> stop
        if (stem.endsWith(u'i'))
            add(out, stem.left(stem.size() - 1) + u'y', Ending::Ed);  // copied -> copy
        if (stem.endsWith(QLatin1String("ck")))
            add(out, stem.left(stem.size() - 1), Ending::Ed);  // panicked -> panic
        return;
    }
    if (n >= 5 && w.endsWith(QLatin1String("ing"))) {
        const QString stem = w.left(n - 3);
        if (undoublesFirst(stem))
            add(out, stem.left(stem.size() - 1), Ending::Ing);  // potting -> pot, not "pott"
        if (endsCvc(stem)) {
            add(out, stem + u'e', Ending::Ing);  // hoping -> hope
            add(out, stem, Ending::Ing);         // visiting -> visit
        } else {
            add(out, stem, Ending::Ing);         // singing -> sing
            add(out, stem + u'e', Ending::Ing);  // making -> make
        }
        if (endsDoubled(stem))
            add(out, stem.left(stem.size() - 1), Ending::Ing);  // stopping -> stop
        if (stem.endsWith(u'y'))
            add(out, stem.left(stem.size() - 1) + QLatin1String("ie"), Ending::Ing);  // tying -> tie
        if (stem.endsWith(QLatin1String("ck")))
            add(out, stem.left(stem.size() - 1), Ending::Ing);  // panicking -> panic
        return;
    }
    for (const QLatin1String ending : {QLatin1String("est"), QLatin1String("er")}) {
        if (n < ending.size() + 3 || !w.endsWith(ending))
            continue;
        const QString stem = w.left(n - ending.size());
        add(out, w.left(n - ending.size() + 1), Ending::Comparison);  // safest -> safe, later -> late
        add(out, stem, Ending::Comparison);                           // fastest -> fast
        if (endsDoubled(stem))
            add(out, stem.left(stem.size() - 1), Ending::Comparison);  // biggest -> big
        if (stem.endsWith(u'i'))
            add(out, stem.left(stem.size() - 1) + u'y', Ending::Comparison);  // happier -> happy
        return;
    }
}

// Words whose "'s" is "is", "has" or "us", not a possessive.
bool isContractionHost(const QString& w) {
    static const char* const kHosts[] = {"it",   "he",   "she",        "that",    "there",    "here",
                                         "what", "who",  "where",      "how",     "let",      "when",
                                         "why",  "this", "everything", "nothing", "something"};
    for (const char* h : kHosts)
        if (w == QLatin1String(h))
            return true;
    return false;
}

bool hasCapital(const QString& w) {
    for (QChar c : w)
        if (c.isUpper())
            return true;
    return false;
}

}  // namespace

QString DictionaryForms::lemma(const QString& word) {
    const std::lock_guard<std::mutex> hold(lock_);
    auto it = cache_.constFind(word);
    if (it != cache_.cend())
        return *it;
    QString l = computeLemma(word);
    cache_.insert(word, l);
    return l;
}

QString DictionaryForms::computeLemma(const QString& word) const {
    QString w = word;
    w.replace(QChar(0x2019), u'\'');
    // A possessive 's goes to its word: "dog's" -> dog, "Alice's" -> Alice.
    if (w.size() > 2 && w.endsWith(QLatin1String("'s"))) {
        const QString host = w.left(w.size() - 2);
        if (!index_.find(englishKey(w)) && !isContractionHost(host.toLower()))
            w = host;
    }
    if (hasCapital(w))
        return w;
    return lemmaOfSmall(w);
}

QString DictionaryForms::lemmaOfSmall(const QString& w) const {
    const QString key = englishKey(w);
    // Longer than every key and any ending: no headword's form.
    if (key.size() > index_.wordBound())
        return w;
    const HeadwordIndex::Headword* own = index_.find(key);
    // "it's" is no spelling of the headword "its", nor "we're" of "were".
    if (own && w.contains(u'\'') && own->spelling != w)
        own = nullptr;
    if (own || !w.contains(u'\'')) {
        if (const QString base = index_.formBase(key); !base.isEmpty())
            return index_.find(base)->spelling;
    }
    // A compound of an irregular form: "grandchildren" -> grandchild,
    // "overtook" -> overtake.
    if (!own && !w.contains(u'\'')) {
        // Only an ending no longer than a key can be a form.
        for (qsizetype k = std::max<qsizetype>(2, w.size() - index_.wordBound()); k + 3 <= w.size(); ++k) {
            const QString base = index_.formBase(w.mid(k));
            if (base.isEmpty())
                continue;
            if (const HeadwordIndex::Headword* whole = index_.find(w.left(k) + base))
                return whole->spelling;
        }
    }
    if (!w.contains(u'\'')) {
        const QString base = regularBase(w, own);
        if (!base.isEmpty())
            return base;
    }
    // The word itself, as the text spells it ("bathroom", though the
    // dictionary writes "bath-room").
    return w;
}

QString DictionaryForms::regularBase(const QString& w, const HeadwordIndex::Headword* own) const {
    // The suffix rules give the candidates; Hunspell's stems only confirm
    // them, since it also reads "hoped" as "hop" + "ed" and "cleaners" as
    // "clean" + "er" + "s".
    QVarLengthArray<Candidate, 8> candidates;
    suffixCandidates(w, candidates);
    const QStringList hunspell = own && stems_ ? stems_->stems(w) : QStringList();
    for (const Candidate& c : candidates) {
        const QString baseKey = englishKey(c.base);
        const HeadwordIndex::Headword* base = index_.find(baseKey);
        // A base without a part of speech in its article ("acknowledge [..] 1)
        // признавать") takes any ending but those of adjectives; a form
        // of another word with no part of speech of its own ("rang", "wast")
        // is no base.
        if (!base || baseKey == englishKey(w) || (base->form && !base->pos))
            continue;
        if (base->pos ? !(base->pos & takes(c.ending)) : c.ending == Ending::Comparison)
            continue;
        if (own) {
            // A word of its own is an inflection only where its article or
            // Hunspell says so, and where its own part of speech fits:
            // "sometimes" (an adverb) is no plural.
            if (own->pos && !(own->pos & fits(c.ending)))
                continue;
            const bool named = own->mentioned.contains(baseKey);
            const bool derived = c.ending != Ending::Comparison && hunspell.contains(c.base);
            if (!named && !derived)
                continue;
        }
        // The base as it is: "thoughts" is the plural of the noun "thought",
        // whatever else "thought" is a form of.
        return base->spelling;
    }
    return QString();
}

}  // namespace quill
