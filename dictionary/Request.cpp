// One translation request of the entry box, and the suffix rules for an
// English word that was not found.
#include "dictionary/VocCore.h"

namespace quill {
namespace {

// The letter with its case folded as text comparison ignoring case folds
// it: A..Z to a..z, and the long s (U+017F) to s.  The endings below are
// all small Latin letters, which nothing else folds to.
char16_t foldForEnding(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if (c == 0x017F)
        return u's';
    return c;
}

bool endsWith(Text16View word, std::u16string_view ending) {
    if (word.size() < ending.size())
        return false;
    const Text16View tail = word.substr(word.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (foldForEnding(tail[i]) != ending[i])
            return false;
    }
    return true;
}

bool contains(Text16View text, std::u16string_view part) {
    return text.find(part) != Text16View::npos;
}

// The label of a plural or a third-person form, from the base's
// translation.  Translations hold code page 1251 characters only, whose
// small forms are one character each, so folding A..Z alone finds every
// "n " and "v " that a full lowering would.
Text16 partOfSpeechLabel(const Text16& r) {
    const Text16 lower = lowerLatin16(r);
    const Text16View head = Text16View(lower).substr(0, 10);
    if (lower.starts_with(u"n ") || contains(head, u" n "))
        return u"pl. ";
    if (lower.starts_with(u"v ") || contains(head, u" v "))
        return u"3-е лицо ";
    if (contains(lower, u" n "))
        return u"pl. ";
    if (contains(lower, u" v "))
        return u"3-е лицо ";
    return Text16();
}

}  // namespace

namespace {

// The suffix rules in the order they are tried: the first whose ending
// fits applies.  Each looks up one base form, the word without `cut`
// letters (and with `add` after it); the "ed" rule a second, without
// `retryCut` letters, when the first is missing.  The last one looked up is
// the rule's base.
enum class Suffix { Ies, Es, Ness, S, Ed, Ion, Ing, Ly, None };
struct SuffixRule {
    std::u16string_view ending;
    std::size_t cut;
    char16_t add;
    std::size_t retryCut;
};
constexpr SuffixRule kSuffixRules[] = {
    {u"ies", 3, u'y', 0}, {u"es", 2, 0, 0},  {u"ness", 4, 0, 0}, {u"s", 1, 0, 0},
    {u"ed", 1, 0, 2},     {u"ion", 3, 0, 0}, {u"ing", 3, 0, 0},  {u"ly", 2, 0, 0},
};

// Looks up the base forms of the rule that applies to `word` through
// `look(base)`, which says whether the base has an entry; returns the rule.
template <class Look>
Suffix lookUpBases(Text16View word, Look&& look) {
    // Every ending ends in s, d, n, g or y: most words are done at once.
    if (word.empty())
        return Suffix::None;
    const char16_t last = foldForEnding(word.back());
    if (last != u's' && last != u'd' && last != u'n' && last != u'g' && last != u'y')
        return Suffix::None;
    for (std::size_t k = 0; k < std::size(kSuffixRules); ++k) {
        const SuffixRule& rule = kSuffixRules[k];
        if (!endsWith(word, rule.ending))
            continue;
        Text16 base(word.substr(0, word.size() - rule.cut));
        if (rule.add)
            base += rule.add;
        if (!look(std::move(base)) && rule.retryCut)
            look(Text16(word.substr(0, word.size() - rule.retryCut)));
        return Suffix(k);
    }
    return Suffix::None;
}

}  // namespace

Inflection inflect(const VocCore& t, Text16View word, LookupState& state) {
    Inflection r;
    Text16 text;  // the translation of the base looked up last
    const Suffix rule = lookUpBases(word, [&](Text16 form) {
        r.base = std::move(form);
        LookupResult looked = lookUp(t, r.base, state);
        r.found = looked.found;
        text = std::move(looked.text);
        return r.found;
    });
    switch (rule) {
        case Suffix::Ies:
        case Suffix::Ion:
            r.text = std::move(text);
            break;
        case Suffix::Es:
        case Suffix::Ness:
            r.text = u"сущ. от " + text;
            break;
        case Suffix::S:
            r.text = partOfSpeechLabel(text) + text;
            break;
        case Suffix::Ed:
            r.text = u"p.p. " + text;
            break;
        case Suffix::Ing:
            r.text = u"ing-овая форма, образ. от " + text;
            break;
        case Suffix::Ly:
            r.text = u"нареч., образ. от " + text;
            break;
        case Suffix::None:
            r.text = kNoTranslation;
            break;
    }
    return r;
}

Inflection inflectBase(const EntryProbe& probe, Text16View word) {
    Inflection r;
    lookUpBases(word, [&](Text16 form) {
        r.base = std::move(form);
        r.found = probe.has(r.base);
        return r.found;
    });
    return r;
}

LoadFilter loadFilterOf(Text16View loadMode) {
    auto is = [&](std::u16string_view name) {
        if (loadMode.size() != name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (foldForEnding(loadMode[i]) != foldForEnding(name[i]))
                return false;
        }
        return true;
    };
    if (is(u"E-R"))
        return LoadFilter::English;
    if (is(u"R-E"))
        return LoadFilter::Russian;
    return LoadFilter::Both;
}

bool passesFilter(Text16View word, LoadFilter filter) {
    int code = cp1251FromChar(word[0]);
    if (code < 0)
        code = 63;
    if (filter == LoadFilter::English && code > 122)
        return false;
    if (filter == LoadFilter::Russian && code < 192)
        return false;
    return true;
}

TranslateResult translateAndFill(const VocCore& t, const TranslateRequest& request, LookupState& state) {
    TranslateResult r;
    const Text16 word = typedForm16(request.word ? Text16View(*request.word) : Text16View(request.entry.text));
    if (word.empty()) {
        r.completions.replaced = true;
        r.cleared = true;
        return r;
    }
    if (!passesFilter(word, request.filter))
        return r;

    const LookupResult looked = lookUp(t, word, state);
    r.completions = completionList(t, word, looked, request.entry, state);
    if (looked.found) {
        r.found = true;
        r.text = looked.text;
    } else {
        Inflection rule = inflect(t, word, state);
        r.found = rule.found;
        r.text = std::move(rule.text);
    }
    replaceTabsInPlace(r.text.data(), r.text.size());
    r.shown = true;
    return r;
}

}  // namespace quill
