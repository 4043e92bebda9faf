#include "english/HeadwordIndex.h"

#include <algorithm>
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
// Returns its spelling in small letters, or an empty string.
QString headwordSpelling(Bytes key) {
    while (!key.empty() && key.back() == ' ')
        key.remove_suffix(1);
    bool letter = false;
    QString out;
    out.reserve(qsizetype(key.size()));
    for (char c : key) {
        if (isLatin(c))
            letter = true;
        else if (c == kRightSingleQuote || c == kLeftSingleQuote)
            c = '\'';
        else if (c != '\'' && c != '-')
            return QString();
        out += QLatin1Char(lower(c));
    }
    // Prefixes and suffixes ("di-", "-ness") are no words of a text.
    if (out.startsWith(u'-') || out.endsWith(u'-'))
        return QString();
    return letter ? out : QString();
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
    for (std::size_t i = 0; i + 2 < a.size(); ++i) {
        if (a[i] < '0' || a[i] > '9' || (i > 0 && !isSpace(a[i - 1])))
            continue;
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
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        if (a[i] == '1' && a[i + 1] == ')' && (i == 0 || isSpace(a[i - 1]) || a[i - 1] == '('))
            return i;
    return a.size();
}

// The English word at `at` (letters, apostrophes, hyphens) in small letters.
QString wordAt(Bytes a, std::size_t at) {
    QString w;
    while (at < a.size() && (isLatin(a[at]) || a[at] == '\'' || a[at] == '-'))
        w += QLatin1Char(lower(a[at++]));
    while (!w.isEmpty() && !w.back().isLetter())
        w.chop(1);
    return w;
}

bool startsWithAt(Bytes a, std::size_t at, Bytes what) {
    return a.substr(at, what.size()) == what;
}

// After a label ending at `at`: spaces, "от", a space, and the base.
QString baseAfterOt(Bytes a, std::size_t at) {
    while (at < a.size() && isSpace(a[at]))
        ++at;
    if (!startsWithAt(a, at, kOt))
        return QString();
    at += kOt.size();
    if (at >= a.size() || !isSpace(a[at]))
        return QString();
    return wordAt(a, at + 1);
}

// The form labels that name a base ("p.p. от take"), each tried at a place
// where a word starts; the longer labels first, so "pres.p." is not read as
// "p.".
QString labelledBaseAt(Bytes a, std::size_t at, bool* plural) {
    *plural = false;
    if (at > 0 && !isSpace(a[at - 1]) && a[at - 1] != '(')
        return QString();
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
    return QString();
}

// The spelling that an article starts with ("ski'd: [ski:d] …"), or empty.
QString variantSpelling(Bytes a) {
    std::size_t i = 0;
    while (i < a.size() && !isSpace(a[i]) && a[i] != ':')
        ++i;
    if (i == 0 || i >= a.size() || a[i] != ':')
        return QString();
    QString out;
    for (char c : a.substr(0, i)) {
        if (!isLatin(c) && c != '\'' && c != '-' && c != kRightSingleQuote)
            return QString();
        out += QLatin1Char(c == kRightSingleQuote ? '\'' : lower(c));
    }
    return out;
}

// One article (or one homonym written inside another's line): its parts of
// speech, the base its head names, and every base it names.
struct HeadReference {
    QString base;
    bool plural = false;
};

void readArticle(Bytes a, std::uint8_t* pos, HeadReference* headBase, QStringList* mentioned, bool* archaic) {
    *pos |= articlePos(a);
    const std::size_t head = headEnd(a);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != 'p' && a[i] != 'c' && a[i] != 's' && a[i] != '\xe3')
            continue;
        bool plural = false;
        const QString base = labelledBaseAt(a, i, &plural);
        if (base.isEmpty())
            continue;
        // An archaic form ("art … уст. 2 л. ед. ч. … гл. to be") is no
        // reading of today's text.
        if (i < head && headBase->base.isEmpty()) {
            if (a.substr(0, i).find(kArchaic) == Bytes::npos)
                *headBase = {base, plural};
            else
                *archaic = true;
        }
        if (!mentioned->contains(base))
            mentioned->append(base);
    }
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
    for (std::size_t i = start; i + 2 < text.size(); ++i) {
        if (!isSpace(text[i]) || (text[i + 1] != 'I' && text[i + 1] != 'V'))
            continue;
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
    QHash<QString, HeadReference> headBases;  // form key -> base key, before the bases are checked
    words_.reserve(table.VocTop + 1);
    for (std::int32_t i = 0; i <= table.VocTop && table.inTable(i); ++i) {
        const VocEntry& e = table.VocTable[std::size_t(i)];
        const QString spelling = headwordSpelling(Bytes(e.key, std::size_t(e.keyLength)));
        if (spelling.isEmpty())
            continue;
        const QString key = englishKey(spelling);
        Headword& h = words_[key];
        if (h.spelling.isEmpty())
            h.spelling = spelling;
        HeadReference headBase;
        bool archaicForm = false;
        // The text without its separator byte.  An article that starts with
        // another spelling ("ski'd: … p. и p.p. от ski" under "skid",
        // "we're: …" under "were") is that spelling's, not this word's.
        forEachArticle(Bytes(e.text() + 1, std::size_t(e.textLength - 1)), [&](Bytes a) {
            if (const QString other = variantSpelling(a); !other.isEmpty() && other != spelling)
                return;
            readArticle(a, &h.pos, &headBase, &h.mentioned, &archaicForm);
        });
        if (!headBase.base.isEmpty() && !headBases.contains(key))
            headBases.insert(key, {englishKey(headBase.base), headBase.plural});
        if (!headBase.base.isEmpty() || archaicForm)
            h.form = true;
    }
    // A base must be a headword, and not the form itself; a plural's base a
    // noun ("these … pl. от this" stays).  The modal verbs and the
    // quantifiers are words of their own to a reader of today's English
    // ("should", "could", "less"), though the articles name them as forms.
    static const QStringList kOwnWords = {QStringLiteral("shall"), QStringLiteral("can"),    QStringLiteral("will"),
                                          QStringLiteral("may"),   QStringLiteral("little"), QStringLiteral("much"),
                                          QStringLiteral("many")};
    for (auto it = headBases.cbegin(); it != headBases.cend(); ++it) {
        const QString& base = it->base;
        const auto word = words_.constFind(base);
        if (base == it.key() || word == words_.cend() || kOwnWords.contains(base))
            continue;
        if (it->plural && (word->pos & PosOther) && !(word->pos & PosNoun))
            continue;
        forms_.insert(it.key(), base);
    }
    // The one common form the dictionary has no article for, and which the
    // suffix rules would read as the plural of "doe".
    if (words_.contains(QStringLiteral("do")) && !forms_.contains(QStringLiteral("does")))
        forms_.insert(QStringLiteral("does"), QStringLiteral("do"));
    for (Headword& h : words_)
        for (QString& m : h.mentioned)
            m = englishKey(m);
}

std::size_t HeadwordIndex::approximateBytes() const {
    // A hash node holds the key, the value and a next pointer; a string's
    // data block a header of about 16 bytes.
    std::size_t bytes = 0;
    for (auto it = words_.cbegin(); it != words_.cend(); ++it) {
        bytes += sizeof(QString) * 2 + sizeof(Headword) + 2 * sizeof(void*);
        bytes += 2 * std::size_t(it.key().capacity() + it->spelling.capacity()) + 32;
        for (const QString& m : it->mentioned)
            bytes += sizeof(QString) + 2 * std::size_t(m.capacity()) + 16;
    }
    for (auto it = forms_.cbegin(); it != forms_.cend(); ++it)
        bytes += sizeof(QString) * 2 + 2 * sizeof(void*) + 2 * std::size_t(it.key().capacity() + it->capacity()) + 32;
    return bytes;
}

}  // namespace quill
