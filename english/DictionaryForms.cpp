#include "english/DictionaryForms.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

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

using Bytes = std::string_view;

// A candidate base: the word's first `keep` bytes and a few letters after
// them ("hop" + "e").
struct Candidate {
    std::uint32_t keep = 0;
    char tail[3] = {};
    std::uint8_t tailLength = 0;
    Ending ending = Ending::S;
};

// The suffix rules give at most six candidates.
struct Candidates {
    std::array<Candidate, 8> items;
    std::size_t size = 0;
};

bool endsWith(Bytes s, Bytes ending) {
    return s.size() >= ending.size() && s.substr(s.size() - ending.size()) == ending;
}

bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// A stem ending consonant-vowel-consonant ("hop", "rat", "us"), whose e was
// more likely dropped before -ing/-ed ("hoping", "rated") than never there:
// a short vowel before a single final consonant doubles it ("hopping").
bool endsCvc(Bytes s) {
    const std::size_t n = s.size();
    if (n < 2)
        return false;
    const char last = s[n - 1];
    if (isVowel(last) || last == 'w' || last == 'x' || last == 'y')
        return false;
    if (!isVowel(s[n - 2]))
        return false;
    return n == 2 || !isVowel(s[n - 3]);
}

// The stem ends in a doubled consonant that a short vowel doubled
// ("stopp", "plann", "bigg").
bool endsDoubled(Bytes s) {
    const std::size_t n = s.size();
    return n >= 3 && s[n - 1] == s[n - 2] && !isVowel(s[n - 1]) && s[n - 1] != 's';
}

// A doubled consonant that only a short vowel before it explains ("pott",
// "stopp"): its single form is tried first.  Letters that English doubles
// in a base of its own ("spell", "pass", "buzz", "stuff", "add") are not.
bool undoublesFirst(Bytes s) {
    if (!endsDoubled(s))
        return false;
    const char c = s.back();
    if (c == 'l' || c == 's' || c == 'z' || c == 'f' || c == 'd')
        return false;
    return endsCvc(s.substr(0, s.size() - 1));
}

void add(Candidates& out, std::size_t keep, Bytes tail, Ending e) {
    if (keep + tail.size() < 2 || out.size == out.items.size())
        return;
    Candidate& c = out.items[out.size++];
    c.keep = std::uint32_t(keep);
    c.tailLength = std::uint8_t(tail.size());
    std::copy(tail.begin(), tail.end(), c.tail);
    c.ending = e;
}

// The suffix rules, most likely reading first.
void suffixCandidates(Bytes w, Candidates& out) {
    const std::size_t n = w.size();
    if (n >= 3 && endsWith(w, "s") && !endsWith(w, "ss") && !endsWith(w, "us") && !endsWith(w, "is")) {
        add(out, n - 1, "", Ending::S);  // notes -> note, uses -> use
        if (endsWith(w, "es")) {
            const Bytes stem = w.substr(0, n - 2);
            if (endsWith(stem, "s") || endsWith(stem, "x") || endsWith(stem, "z") || endsWith(stem, "ch") ||
                endsWith(stem, "sh") || endsWith(stem, "o"))
                add(out, n - 2, "", Ending::S);  // boxes -> box, goes -> go
        }
        if (endsWith(w, "ies") && n >= 5)
            add(out, n - 3, "y", Ending::S);  // studies -> study
        if (endsWith(w, "ves") && n >= 5) {
            add(out, n - 3, "f", Ending::S);  // wolves -> wolf
            add(out, n - 3, "fe", Ending::S);
        }
        return;
    }
    if (n >= 5 && endsWith(w, "men")) {
        add(out, n - 3, "man", Ending::S);  // gentlemen -> gentleman
        return;
    }
    // -ed and -ing alike: the stem before the ending.
    for (const auto& [ending, e] : {std::pair<Bytes, Ending>{"ed", Ending::Ed}, {"ing", Ending::Ing}}) {
        if (n < ending.size() + 2 || !endsWith(w, ending))
            continue;
        const std::size_t k = n - ending.size();
        const Bytes stem = w.substr(0, k);
        if (undoublesFirst(stem))
            add(out, k - 1, "", e);  // potted -> pot, not "pott"
        if (endsCvc(stem)) {
            add(out, k, "e", e);  // hoped -> hope
            add(out, k, "", e);   // edited -> edit
        } else {
            add(out, k, "", e);   // walked -> walk
            add(out, k, "e", e);  // agreed -> agree, making -> make
        }
        if (endsDoubled(stem))
            add(out, k - 1, "", e);  // stopped -> stop
        if (e == Ending::Ed && endsWith(stem, "i"))
            add(out, k - 1, "y", e);  // copied -> copy
        if (e == Ending::Ing && endsWith(stem, "y"))
            add(out, k - 1, "ie", e);  // tying -> tie
        if (endsWith(stem, "ck"))
            add(out, k - 1, "", e);  // panicked -> panic
        return;
    }
    for (const Bytes ending : {Bytes("est"), Bytes("er")}) {
        if (n < ending.size() + 3 || !endsWith(w, ending))
            continue;
        const std::size_t k = n - ending.size();
        const Bytes stem = w.substr(0, k);
        add(out, k + 1, "", Ending::Comparison);  // safest -> safe, later -> late
        add(out, k, "", Ending::Comparison);      // fastest -> fast
        if (endsDoubled(stem))
            add(out, k - 1, "", Ending::Comparison);  // biggest -> big
        if (endsWith(stem, "i"))
            add(out, k - 1, "y", Ending::Comparison);  // happier -> happy
        return;
    }
}

// A word's bytes: ASCII as it is, the left single quotation mark (which the
// comparison form leaves out) as 0x91, as code page 1251 writes it.  False
// for any other character: no key holds one, so such a word is its own
// dictionary form.
constexpr char kLeftQuoteByte = '\x91';
bool wordBytes(QStringView w, std::string& out) {
    out.clear();
    out.reserve(std::size_t(w.size()));
    for (QChar c : w) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out += char(u);
        else if (u == 0x2018)
            out += kLeftQuoteByte;
        else
            return false;
    }
    return true;
}

// The comparison form of a word's bytes (englishKey).
void appendKey(Bytes w, std::string& out) {
    for (char c : w) {
        if (c == '\'' || c == '-' || c == '`' || c == kLeftQuoteByte)
            continue;
        out += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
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

void DictionaryForms::reserve(qsizetype words) {
    const std::lock_guard<std::mutex> hold(lock_);
    cache_.reserve(words);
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

QString DictionaryForms::lemmaOfSmall(const QString& word) const {
    std::string w;
    if (!wordBytes(word, w))
        return word;
    std::string key;
    appendKey(w, key);
    // Longer than every key and any ending: no headword's form.
    if (qsizetype(key.size()) > index_.wordBound())
        return word;
    const HeadwordIndex::Headword* entry = index_.entry(key);
    const HeadwordIndex::Headword* own = entry && entry->listed ? entry : nullptr;
    const bool apostrophe = w.find('\'') != std::string::npos;
    // "it's" is no spelling of the headword "its", nor "we're" of "were".
    if (own && apostrophe && index_.spellingBytes(*own) != w)
        own = nullptr;
    if (entry && (own || !apostrophe)) {
        if (const HeadwordIndex::Headword* base = index_.formBaseOf(*entry))
            return index_.spelling(*base);
    }
    if (apostrophe)
        return word;
    // A compound of an irregular form: "grandchildren" -> grandchild,
    // "overtook" -> overtake.
    if (!own) {
        // Only an ending no longer than a key can be a form.
        const std::size_t n = w.size();
        std::string whole;
        for (std::size_t k = std::size_t(std::max<qsizetype>(2, qsizetype(n) - index_.wordBound())); k + 3 <= n; ++k) {
            const HeadwordIndex::Headword* base = index_.formBaseOf(Bytes(w).substr(k));
            if (!base)
                continue;
            whole.assign(w, 0, k);
            whole += index_.key(*base);
            if (const HeadwordIndex::Headword* found = index_.find(whole))
                return index_.spelling(*found);
        }
    }
    if (const HeadwordIndex::Headword* base = regularBase(w, key, word, own))
        return index_.spelling(*base);
    // The word itself, as the text spells it ("bathroom", though the
    // dictionary writes "bath-room").
    return word;
}

const HeadwordIndex::Headword* DictionaryForms::regularBase(std::string_view w, std::string_view key,
                                                            const QString& word,
                                                            const HeadwordIndex::Headword* own) const {
    // The suffix rules give the candidates; Hunspell's stems only confirm
    // them, since it also reads "hoped" as "hop" + "ed" and "cleaners" as
    // "clean" + "er" + "s".  They are asked only for a candidate that
    // passed every other check.
    Candidates candidates;
    suffixCandidates(w, candidates);
    std::string baseKey;
    for (std::size_t i = 0; i < candidates.size; ++i) {
        const Candidate& c = candidates.items[i];
        baseKey.clear();
        appendKey(w.substr(0, c.keep), baseKey);
        baseKey.append(c.tail, c.tailLength);
        const HeadwordIndex::Headword* base = index_.find(baseKey);
        // A base without a part of speech in its article ("acknowledge [..] 1)
        // признавать") takes any ending but those of adjectives; a form
        // of another word with no part of speech of its own ("rang", "wast")
        // is no base.
        if (!base || baseKey == key || (base->form && !base->pos))
            continue;
        if (base->pos ? !(base->pos & takes(c.ending)) : c.ending == Ending::Comparison)
            continue;
        if (own) {
            // A word of its own is an inflection only where its article or
            // Hunspell says so, and where its own part of speech fits:
            // "sometimes" (an adverb) is no plural.
            if (own->pos && !(own->pos & fits(c.ending)))
                continue;
            if (!index_.mentions(*own, *base)) {
                if (c.ending == Ending::Comparison || !stems_)
                    continue;
                if (!stems_->hasStem(word, word.left(c.keep) + QLatin1String(c.tail, c.tailLength)))
                    continue;
            }
        }
        // The base as it is: "thoughts" is the plural of the noun "thought",
        // whatever else "thought" is a form of.
        return base;
    }
    return nullptr;
}

}  // namespace quill
