#include "english/HeadwordIndex.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

namespace quill {

namespace {

using Bytes = std::string_view;

bool isLatin(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// The scans over every article's bytes look for a byte of one small set
// right after a byte of another ("p" after a space, "1" after a space, "I"
// after a space), sixteen bytes at a time where SSE2 is there.
#if defined(__SSE2__)
using Lanes = __m128i;
Lanes equal(Lanes v, char c) {
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}
Lanes either(Lanes a, Lanes b) {
    return _mm_or_si128(a, b);
}
#endif

// Where a form label may start ("p.", "pl.", "comp.", "sup.", "гл."): after
// a space or an opening bracket, or at the start.
struct LabelScan {
    static constexpr bool kAtStart = true;
    static bool at(char c) { return c == 'p' || c == 'c' || c == 's' || c == '\xe3'; }
    static bool before(char c) { return c == ' ' || c == '\t' || c == '('; }
#if defined(__SSE2__)
    static Lanes at(Lanes v) {
        return either(either(equal(v, 'p'), equal(v, 'c')), either(equal(v, 's'), equal(v, '\xe3')));
    }
    static Lanes before(Lanes v) {
        return either(either(equal(v, ' '), equal(v, '\t')), equal(v, '('));
    }
#endif
};

// A part number ("2. v"): a digit after a space, or at the start.
struct NumberScan {
    static constexpr bool kAtStart = true;
    static bool at(char c) { return c >= '0' && c <= '9'; }
    static bool before(char c) { return c == ' ' || c == '\t'; }
#if defined(__SSE2__)
    // Bytes of 0x80 and above compare as negative: no digits.
    static Lanes at(Lanes v) {
        return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
    }
    static Lanes before(Lanes v) {
        return either(equal(v, ' '), equal(v, '\t'));
    }
#endif
};

// A homonym's numeral ("; V [fel]"): "I" or "V" after a space.
struct NumeralScan {
    static constexpr bool kAtStart = false;
    static bool at(char c) { return c == 'I' || c == 'V'; }
    static bool before(char c) { return c == ' ' || c == '\t'; }
#if defined(__SSE2__)
    static Lanes at(Lanes v) {
        return either(equal(v, 'I'), equal(v, 'V'));
    }
    static Lanes before(Lanes v) {
        return either(equal(v, ' '), equal(v, '\t'));
    }
#endif
};

// The first i in [from, end) where Scan::at(a[i]) and Scan::before(a[i - 1])
// (at i = 0: Scan::kAtStart), or `end` (at most a.size()).
template <class Scan>
std::size_t nextPair(Bytes a, std::size_t from, std::size_t end) {
    std::size_t i = from;
    if (i == 0 && i < end) {
        if (Scan::kAtStart && Scan::at(a[0]))
            return 0;
        i = 1;
    }
#if defined(__SSE2__)
    for (; i + 16 <= end; i += 16) {
        const Lanes cur = _mm_loadu_si128(reinterpret_cast<const Lanes*>(a.data() + i));
        const Lanes prev = _mm_loadu_si128(reinterpret_cast<const Lanes*>(a.data() + i - 1));
        if (const int hits = _mm_movemask_epi8(_mm_and_si128(Scan::at(cur), Scan::before(prev))))
            return i + std::size_t(std::countr_zero(unsigned(hits)));
    }
#endif
    for (; i < end; ++i)
        if (Scan::at(a[i]) && Scan::before(a[i - 1]))
            return i;
    return end;
}

// Code page 1251 bytes of the Russian words the articles use.
constexpr Bytes kOt = "\xee\xf2";                           // "от"
constexpr Bytes kI = "\xe8";                                // "и"
constexpr Bytes kGl = "\xe3\xeb.";                          // "гл."
constexpr Bytes kCh = "\xf7.";                              // "ч."
constexpr Bytes kVremeni = "\xe2\xf0\xe5\xec\xe5\xed\xe8";  // "времени"
constexpr Bytes kArchaic = "\xf3\xf1\xf2.";                 // "уст."
constexpr char kRightSingleQuote = '\x92';                  // ’ in code page 1251
constexpr char kLeftSingleQuote = '\x91';                   // ‘

// A headword key: Latin letters with apostrophes and hyphens, no space.
// Writes its spelling in small letters to `out`; false when it is none.
bool headwordSpelling(Bytes key, std::string& out) {
    out.clear();
    while (!key.empty() && key.back() == ' ')
        key.remove_suffix(1);
    bool letter = false;
    for (char c : key) {
        if (isLatin(c))
            letter = true;
        else if (c == kRightSingleQuote || c == kLeftSingleQuote)
            c = '\'';
        else if (c != '\'' && c != '-')
            return false;
        out += lower(c);
    }
    // Prefixes and suffixes ("di-", "-ness") are no words of a text.
    if (!out.empty() && (out.front() == '-' || out.back() == '-'))
        return false;
    return letter;
}

std::uint8_t posOfToken(Bytes token) {
    if (token == "n")
        return PosNoun;
    if (token == "v")
        return PosVerb;
    if (token == "a")
        return PosAdjective;
    if (token == "adv")
        return PosAdverb;
    if (token == "pron" || token == "num" || token == "prep" || token == "cj" || token == "int" || token == "conj")
        return PosOther;
    return 0;
}

// The part of speech written at `at`: a token of small Latin letters ended by
// a space or the transcription's bracket.
std::uint8_t posAt(Bytes a, std::size_t at) {
    std::size_t end = at;
    while (end < a.size() && a[end] >= 'a' && a[end] <= 'z')
        ++end;
    if (end == at || (end < a.size() && !isSpace(a[end]) && a[end] != '['))
        return 0;
    return posOfToken(a.substr(at, end - at));
}

// The part of speech at `at`, or after a transcription there and the
// labels that follow it ("[ek'nolidzh] v", "[hai] int", "[kleudhz] разг. n").
std::uint8_t posAfterTranscription(Bytes a, std::size_t at) {
    if (const std::uint8_t pos = posAt(a, at))
        return pos;
    if (at >= a.size() || a[at] != '[')
        return 0;
    const std::size_t close = a.find(']', at);
    if (close == Bytes::npos)
        return 0;
    std::size_t k = close + 1;
    for (;;) {
        while (k < a.size() && isSpace(a[k]))
            ++k;
        // A Russian label such as "разг." or "ам." before the part of speech.
        std::size_t end = k;
        while (end < a.size() && !isSpace(a[end]))
            ++end;
        if (end > k + 1 && static_cast<unsigned char>(a[k]) >= 0xC0 && a[end - 1] == '.') {
            k = end;
            continue;
        }
        break;
    }
    // "pron. pers.": a part of speech written with a full stop.
    std::size_t end = k;
    while (end < a.size() && a[end] >= 'a' && a[end] <= 'z')
        ++end;
    return end > k ? posOfToken(a.substr(k, end - k)) : 0;
}

// The parts of speech of one article: at its start and after each part
// number "1. ", "2. " (a number after the start or a space), each also
// after a transcription.
std::uint8_t articlePos(Bytes a) {
    std::uint8_t pos = posAfterTranscription(a, 0);
    const std::size_t end = a.size() > 2 ? a.size() - 2 : 0;
    for (std::size_t i = nextPair<NumberScan>(a, 0, end); i < end; i = nextPair<NumberScan>(a, i + 1, end)) {
        std::size_t j = i;
        while (j < a.size() && a[j] >= '0' && a[j] <= '9')
            ++j;
        if (j + 1 < a.size() && a[j] == '.' && isSpace(a[j + 1]))
            pos |= posAfterTranscription(a, j + 2);
    }
    return pos;
}

// Where the article's first sense "1)" begins; the head is what comes before.
std::size_t headEnd(Bytes a) {
    for (std::size_t close = a.find(')', 1); close != Bytes::npos; close = a.find(')', close + 1)) {
        const std::size_t i = close - 1;
        if (a[i] == '1' && (i == 0 || LabelScan::before(a[i - 1])))
            return i;
    }
    return a.size();
}

// The English word at `at` (letters, apostrophes, hyphens) in small letters.
std::string wordAt(Bytes a, std::size_t at) {
    std::string w;
    while (at < a.size() && (isLatin(a[at]) || a[at] == '\'' || a[at] == '-'))
        w += lower(a[at++]);
    while (!w.empty() && !isLatin(w.back()))
        w.pop_back();
    return w;
}

bool startsWithAt(Bytes a, std::size_t at, Bytes what) {
    return a.substr(at, what.size()) == what;
}

// After a label ending at `at`: spaces, "от", a space, and the base.
std::string baseAfterOt(Bytes a, std::size_t at) {
    while (at < a.size() && isSpace(a[at]))
        ++at;
    if (!startsWithAt(a, at, kOt))
        return {};
    at += kOt.size();
    if (at >= a.size() || !isSpace(a[at]))
        return {};
    return wordAt(a, at + 1);
}

// The form labels that name a base ("p.p. от take"), each tried at a place
// where a word starts; the longer labels first, so "pres.p." is not read as
// "p.".
std::string labelledBaseAt(Bytes a, std::size_t at, bool* plural) {
    *plural = false;
    if (at > 0 && !isSpace(a[at - 1]) && a[at - 1] != '(')
        return {};
    static constexpr Bytes kLabels[] = {"pres.p.", "p.p.", "pl.", "comp.", "sup.", "p."};
    for (Bytes label : kLabels) {
        if (!startsWithAt(a, at, label))
            continue;
        std::size_t end = at + label.size();
        // "p. и p.p. от make"
        if (label == "p.") {
            std::size_t k = end;
            while (k < a.size() && isSpace(a[k]))
                ++k;
            if (startsWithAt(a, k, kI) && k + 1 < a.size() && isSpace(a[k + 1])) {
                k += 2;
                while (k < a.size() && isSpace(a[k]))
                    ++k;
                if (startsWithAt(a, k, "p.p."))
                    end = k + 4;
            }
        }
        *plural = label == "pl.";
        return baseAfterOt(a, end);
    }
    // "… ед. ч. настоящего времени гл. to be", "… ч. гл. to be"
    if (startsWithAt(a, at, kGl)) {
        std::size_t b = at;
        while (b > 0 && isSpace(a[b - 1]))
            --b;
        const bool afterForm = (b >= kCh.size() && a.substr(b - kCh.size(), kCh.size()) == kCh) ||
                               (b >= kVremeni.size() && a.substr(b - kVremeni.size(), kVremeni.size()) == kVremeni);
        std::size_t k = at + kGl.size();
        while (k < a.size() && isSpace(a[k]))
            ++k;
        if (afterForm && startsWithAt(a, k, "to") && k + 2 < a.size() && isSpace(a[k + 2]))
            return wordAt(a, k + 3);
    }
    return {};
}

// Whether the article starts with a spelling ("ski'd: [ski:d] …") other
// than `spelling`.
bool startsWithOtherSpelling(Bytes a, Bytes spelling) {
    std::size_t i = 0;
    while (i < a.size() && !isSpace(a[i]) && a[i] != ':')
        ++i;
    if (i == 0 || i >= a.size() || a[i] != ':')
        return false;
    if (i != spelling.size()) {
        for (char c : a.substr(0, i))
            if (!isLatin(c) && c != '\'' && c != '-' && c != kRightSingleQuote)
                return false;
        return true;
    }
    bool other = false;
    for (std::size_t k = 0; k < i; ++k) {
        const char c = a[k];
        if (!isLatin(c) && c != '\'' && c != '-' && c != kRightSingleQuote)
            return false;
        other = other || (c == kRightSingleQuote ? '\'' : lower(c)) != spelling[k];
    }
    return other;
}

// One article (or one homonym written inside another's line): its parts of
// speech, the base its head names, and every base it names.
struct HeadReference {
    std::string base;
    bool plural = false;
};

template <class Mention>
void readArticle(Bytes a, std::uint8_t* pos, HeadReference* headBase, bool* archaic, Mention&& mention) {
    *pos |= articlePos(a);
    const std::size_t head = headEnd(a);
    for (std::size_t i = nextPair<LabelScan>(a, 0, a.size()); i < a.size();
         i = nextPair<LabelScan>(a, i + 1, a.size())) {
        bool plural = false;
        std::string base = labelledBaseAt(a, i, &plural);
        if (base.empty())
            continue;
        mention(Bytes(base));
        // An archaic form ("art … уст. 2 л. ед. ч. … гл. to be") is no
        // reading of today's text.
        if (i < head && headBase->base.empty()) {
            if (a.substr(0, i).find(kArchaic) == Bytes::npos)
                *headBase = {std::move(base), plural};
            else
                *archaic = true;
        }
    }
}

// The comparison form of a headword's bytes: apostrophes and hyphens left
// out (the spelling holds no other characters that englishKey drops, and
// no capitals).
void appendKey(Bytes spelling, std::string& out) {
    for (char c : spelling)
        if (c != '\'' && c != '-' && c != '`')
            out += lower(c);
}

std::uint64_t hashOf(Bytes key) {
    // FNV-1a: keys are short words.  The low bits pick the slot, the high
    // half is kept in it.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : key)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ (h >> 31);
}

std::size_t slotsFor(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity < 2 * count)
        capacity *= 2;
    return capacity;
}

// The article text after the separator and a homonym numeral, split where a
// further numbered homonym is written inside the same line ("… ; V [fel]
// p. от fall 2"): each piece is read as an article of its own.
template <class F>
void forEachArticle(Bytes text, F&& f) {
    std::size_t start = 0;
    while (start < text.size() && (isSpace(text[start]) || text[start] == 'I' || text[start] == 'V')) {
        // A numeral is only skipped when a space follows it.
        std::size_t k = start;
        while (k < text.size() && (text[k] == 'I' || text[k] == 'V'))
            ++k;
        if (k > start && (k >= text.size() || !isSpace(text[k])))
            break;
        start = k;
        while (start < text.size() && isSpace(text[start]))
            ++start;
    }
    std::size_t from = start;
    // A space at i and a numeral at i + 1, with i + 2 < text.size().
    const std::size_t end = text.empty() ? 0 : text.size() - 1;
    for (std::size_t i = start;; ++i) {
        const std::size_t numeral = nextPair<NumeralScan>(text, i + 1, end);
        if (numeral >= end)
            break;
        i = numeral - 1;
        std::size_t k = i + 1;
        while (k < text.size() && (text[k] == 'I' || text[k] == 'V'))
            ++k;
        if (k + 1 < text.size() && isSpace(text[k]) && text[k + 1] == '[') {
            f(text.substr(from, i - from));
            from = k + 1;
            i = k;
        }
    }
    f(text.substr(from));
}

}  // namespace

QString englishKey(const QString& word) {
    QString out;
    out.reserve(word.size());
    for (QChar c : word) {
        const char16_t u = c.unicode();
        if (u == u'\'' || u == u'-' || u == 0x2019 || u == 0x2018 || u == u'`')
            continue;
        out += (u >= u'A' && u <= u'Z') ? QChar(u + 32) : c;
    }
    return out;
}

qsizetype wordLengthBound(const VocCore& table) {
    // Room for "-ing" and the like after a key, with a few letters to spare.
    constexpr qsizetype kEndingRoom = 16;
    std::int64_t longest = 0;
    for (const VocEntry& e : table.VocTable)
        longest = std::max(longest, e.keyLength);
    return qsizetype(longest) + kEndingRoom;
}

HeadwordIndex::HeadwordIndex(const VocCore& table) : wordBound_(wordLengthBound(table)) {
    const std::size_t most = std::size_t(std::max(table.VocTop, 0)) + 2;  // every entry and "does"
    slots_.assign(slotsFor(most), 0);
    words_.reserve(std::min<std::size_t>(most, table.VocTable.size() + 1));
    bytes_.reserve(std::size_t(8) * most);

    // Met during the pass and resolved once every headword is known: the
    // bases named (their keys in one buffer), and the base each head names.
    struct Pending {
        std::uint32_t word;
        std::uint32_t keyAt;
        std::uint32_t keyLength;
        bool plural;
    };
    std::string pendingBytes;
    std::vector<Pending> mentioned;
    std::vector<Pending> headBases;  // at most one per headword, the first
    std::vector<bool> hasHeadBase;
    const auto keep = [&](std::uint32_t word, Bytes base, bool plural, std::vector<Pending>& into) {
        const std::size_t at = pendingBytes.size();
        appendKey(base, pendingBytes);
        into.push_back({word, std::uint32_t(at), std::uint32_t(pendingBytes.size() - at), plural});
    };

    std::string spelling;
    std::string wordKey;
    for (std::int32_t i = 0; i <= table.VocTop && table.inTable(i); ++i) {
        const VocEntry& e = table.VocTable[std::size_t(i)];
        if (!headwordSpelling(Bytes(e.key, std::size_t(e.keyLength)), spelling))
            continue;
        wordKey.clear();
        appendKey(spelling, wordKey);
        // The key's slot is fetched while the article is read: the table
        // is too large for the cache, and the keys come in no order of it.
        const std::uint64_t hash = hashOf(wordKey);
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
        const std::size_t firstMention = mentioned.size();
        std::uint8_t pos = 0;
        HeadReference headBase;
        bool archaicForm = false;
        // The text without its separator byte.  An article that starts with
        // another spelling ("ski'd: … p. и p.p. от ski" under "skid",
        // "we're: …" under "were") is that spelling's, not this word's.
        forEachArticle(Bytes(e.text() + 1, std::size_t(e.textLength - 1)), [&](Bytes a) {
            if (startsWithOtherSpelling(a, spelling))
                return;
            readArticle(a, &pos, &headBase, &archaicForm, [&](Bytes base) { keep(kNone, base, false, mentioned); });
        });
        const std::uint32_t at = insert(wordKey, spelling, hash);
        for (std::size_t m = firstMention; m < mentioned.size(); ++m)
            mentioned[m].word = at;
        if (hasHeadBase.size() <= at)
            hasHeadBase.resize(at + 1, false);
        Headword& h = words_[at];
        h.pos |= pos;
        if (!headBase.base.empty() && !hasHeadBase[at]) {
            hasHeadBase[at] = true;
            keep(at, headBase.base, headBase.plural, headBases);
        }
        if (!headBase.base.empty() || archaicForm)
            h.form = true;
    }
    const auto pendingKey = [&](const Pending& p) { return Bytes(pendingBytes).substr(p.keyAt, p.keyLength); };

    mentions_.reserve(mentioned.size());
    for (const Pending& m : mentioned)
        if (const Headword* base = find(pendingKey(m)))
            mentions_.push_back(std::uint64_t(m.word) << 32 | std::uint32_t(base - words_.data()));
    std::sort(mentions_.begin(), mentions_.end());
    mentions_.erase(std::unique(mentions_.begin(), mentions_.end()), mentions_.end());

    // A base must be a headword, and not the form itself; a plural's base a
    // noun ("these … pl. от this" stays).  The modal verbs and the
    // quantifiers are words of their own to a reader of today's English
    // ("should", "could", "less"), though the articles name them as forms.
    static constexpr Bytes kOwnWords[] = {"shall", "can", "will", "may", "little", "much", "many"};
    for (const Pending& p : headBases) {
        const Bytes baseKey = pendingKey(p);
        const Headword* base = find(baseKey);
        if (!base || base == &words_[p.word] ||
            std::find(std::begin(kOwnWords), std::end(kOwnWords), baseKey) != std::end(kOwnWords))
            continue;
        if (p.plural && (base->pos & PosOther) && !(base->pos & PosNoun))
            continue;
        words_[p.word].formBase = std::uint32_t(base - words_.data());
        ++formCount_;
    }
    // The one common form the dictionary has no article for, and which the
    // suffix rules would read as the plural of "doe".
    if (const Headword* doWord = find(Bytes("do"))) {
        const auto base = std::uint32_t(doWord - words_.data());
        std::uint32_t does = position(slots_, "does");
        if (does == kNone) {
            does = append("does", "does", false);
        }
        if (words_[does].formBase == kNone) {
            words_[does].formBase = base;
            ++formCount_;
        }
    }
    formSlots_.assign(slotsFor(std::size_t(formCount_)), 0);
    for (std::size_t at = 0; at < words_.size(); ++at)
        if (words_[at].formBase != kNone)
            place(formSlots_, hashOf(key(words_[at])), std::uint32_t(at));
}

std::uint32_t HeadwordIndex::position(const Slots& table, std::string_view key) const {
    return position(table, key, hashOf(key));
}

std::uint32_t HeadwordIndex::position(const Slots& table, std::string_view key, std::uint64_t hash) const {
    if (table.empty())
        return kNone;
    const auto tag = std::uint32_t(hash >> 32);
    const std::size_t mask = table.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t s = table[slot];
        if (!s)
            return kNone;
        if (std::uint32_t(s >> 32) != tag)
            continue;
        const Headword& h = words_[std::uint32_t(s) - 1];
        if (h.keyLength == key.size() && std::memcmp(bytes_.data() + h.keyAt, key.data(), key.size()) == 0)
            return std::uint32_t(s) - 1;
    }
}

void HeadwordIndex::place(Slots& table, std::uint64_t hash, std::uint32_t position) {
    const std::size_t mask = table.size() - 1;
    std::size_t slot = hash & mask;
    while (table[slot])
        slot = (slot + 1) & mask;
    table[slot] = (hash >> 32) << 32 | (position + 1);
}

// The headword under `key`, made when it is new: the first entry's
// spelling is kept.
std::uint32_t HeadwordIndex::insert(std::string_view key, std::string_view spelling, std::uint64_t hash) {
    const std::uint32_t at = position(slots_, key, hash);
    return at != kNone ? at : append(key, spelling, true);
}

std::uint32_t HeadwordIndex::append(std::string_view key, std::string_view spelling, bool listed) {
    Headword h;
    h.listed = listed;
    h.keyAt = std::uint32_t(bytes_.size());
    h.keyLength = std::uint32_t(key.size());
    bytes_.insert(bytes_.end(), key.begin(), key.end());
    if (spelling == key) {
        h.spellingAt = h.keyAt;
    } else {
        h.spellingAt = std::uint32_t(bytes_.size());
        bytes_.insert(bytes_.end(), spelling.begin(), spelling.end());
    }
    h.spellingLength = std::uint32_t(spelling.size());
    words_.push_back(h);
    const auto at = std::uint32_t(words_.size() - 1);
    place(slots_, hashOf(key), at);
    if (listed)
        ++headwordCount_;
    return at;
}

const HeadwordIndex::Headword* HeadwordIndex::find(QStringView key) const {
    // Keys are ASCII: a word with any other character is none of them.
    char bytes[64];
    std::string longer;
    char* out = bytes;
    if (key.size() > qsizetype(sizeof bytes)) {
        longer.resize(std::size_t(key.size()));
        out = longer.data();
    }
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t u = key[i].unicode();
        if (u >= 0x80)
            return nullptr;
        out[i] = char(u);
    }
    return find(std::string_view(out, std::size_t(key.size())));
}

QString HeadwordIndex::formBase(QStringView form) const {
    for (QChar c : form)
        if (c.unicode() >= 0x80)
            return QString();
    const QByteArray bytes = form.toLatin1();
    const Headword* base = formBaseOf(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return base ? QString::fromLatin1(key(*base).data(), qsizetype(base->keyLength)) : QString();
}

bool HeadwordIndex::mentions(const Headword& word, const Headword& base) const {
    const std::uint64_t pair = std::uint64_t(&word - words_.data()) << 32 | std::uint32_t(&base - words_.data());
    return std::binary_search(mentions_.begin(), mentions_.end(), pair);
}

QStringList HeadwordIndex::keys() const {
    QStringList out;
    out.reserve(headwordCount_);
    for (const Headword& h : words_)
        if (h.listed)
            out << QString::fromLatin1(bytes_.data() + h.keyAt, qsizetype(h.keyLength));
    return out;
}

std::size_t HeadwordIndex::approximateBytes() const {
    return bytes_.capacity() + words_.capacity() * sizeof(Headword) +
           (slots_.capacity() + formSlots_.capacity() + mentions_.capacity()) * sizeof(std::uint64_t);
}

}  // namespace quill
