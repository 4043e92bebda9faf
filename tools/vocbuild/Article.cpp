#include "tools/vocbuild/Article.h"

#include <algorithm>

#include "platform/Codepage1251.h"

namespace quill::vocbuild {
namespace {

// Stand-ins for the characters of the source that code page 1251 lacks: the
// phonetic letters as the source uses them (ɜ for the neutral vowel, ɘ for
// the open o, ↗ and ↘ for main and secondary stress), and a few more of the
// usual phonetic alphabet in case a newer source brings them.
struct StandIn {
    char16_t ch;
    const char* text;
};
constexpr StandIn kStandIns[] = {
    {u'ɪ', "i"},  {u'ɜ', "e"},  {u'ɛ', "e"},  {u'ʊ', "u"},  {u'ɘ', "o"},   {u'æ', "ae"}, {u'ʌ', "a"},
    {u'ɑ', "a"},  {u'ʃ', "sh"}, {u'ʒ', "zh"}, {u'θ', "th"}, {u'ð', "dh"},  {u'ŋ', "ng"}, {u'ə', "e"},
    {u'ɔ', "o"},  {u'ɒ', "o"},  {u'ɚ', "er"}, {u'ɝ', "er"}, {u'ʤ', "dzh"}, {u'ʧ', "ch"}, {u'ɡ', "g"},
    {u'↗', "'"},  {u'↘', ","},  {u'ˈ', "'"},  {u'ˌ', ","},  {u'ː', ":"},   {u'ß', "ss"}, {u'œ', "oe"},
    {u'Æ', "Ae"}, {u'Œ', "Oe"}, {u'ø', "o"},  {u'Ø', "O"},  {u'ı', "i"},
};

bool isLatin(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isCyrillicLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
}

bool isSmallCyrillic(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0430 && u <= 0x044F) || u == 0x0451;
}

// "_I", "_II" ... "_X" at the start of a line, followed by a space, a
// bracket or nothing: the number of a homonym.
bool homonymNumber(QStringView line, qsizetype* restStart) {
    if (line.size() < 2 || line[0] != u'_')
        return false;
    qsizetype i = 1;
    while (i < line.size() && (line[i] == u'I' || line[i] == u'V' || line[i] == u'X'))
        ++i;
    if (i == 1 || (i < line.size() && line[i] != u' ' && line[i] != u'['))
        return false;
    *restStart = i;
    return true;
}

// Digits followed by `mark` ("1." or "12)"); the digits' value and where the
// rest starts.
bool numbered(QStringView line, QChar mark, int* number, qsizetype* restStart) {
    qsizetype i = 0;
    int n = 0;
    while (i < line.size() && i < 3 && line[i].isDigit()) {
        n = n * 10 + line[i].digitValue();
        ++i;
    }
    if (i == 0 || i >= line.size() || line[i] != mark)
        return false;
    if (mark == u'.' && i + 1 < line.size() && line[i + 1] != u' ')
        return false;  // "1.5", "2.30" in running text
    *number = n;
    *restStart = i + 1;
    return true;
}

// "а)" ... a sub-sense.
bool subsenseLetter(QStringView line) {
    return line.size() >= 2 && isSmallCyrillic(line[0]) && line[1] == u')';
}

// Adds a source line to an item: lines broken after a hyphen inside a word
// ("северо-" / "восток") join without a space.
void appendLine(QString& item, QStringView piece) {
    piece = piece.trimmed();
    if (piece.isEmpty())
        return;
    if (item.isEmpty()) {
        item = piece.toString();
        return;
    }
    const qsizetype n = item.size();
    if (!(item.endsWith(u'-') && n >= 2 && item[n - 2].isLetter() && piece[0].isLetter()))
        item += u' ';
    item += piece;
}

// ---- Labels and part-of-speech marks -----------------------------------

// The short mark of a part of speech, or "" for any other label.
QString posMark(QStringView name) {
    static const struct {
        const char16_t* name;
        const char16_t* mark;
    } kMarks[] = {
        {u"n", u"n"},       {u"v", u"v"},           {u"a", u"a"},        {u"adv", u"adv"},
        {u"prep", u"prep"}, {u"pron", u"pron"},     {u"cj", u"cj"},      {u"interj", u"interj"},
        {u"pref", u"pref"}, {u"predic", u"predic"}, {u"n-card", u"num"}, {u"n-ord", u"num"},
    };
    for (const auto& m : kMarks)
        if (name == QStringView(m.name))
            return QString::fromUtf16(m.mark);
    return QString();
}

// A label as written in running text: "_разг." -> "разг.", "_p-p." -> "p.p.".
QString labelText(QStringView name) {
    if (name == u"p-p")
        return QStringLiteral("p.p.");
    if (name == u"pres-p")
        return QStringLiteral("pres.p.");
    return name.toString() + u'.';
}

// At `i` (an underscore): the label's name and the position after its full
// stop, when a label stands there ("_n.", "_с-х.").
bool labelAt(QStringView text, qsizetype i, QStringView* name, qsizetype* end) {
    qsizetype j = i + 1;
    while (j < text.size() && (text[j].isLetter() || text[j] == u'-'))
        ++j;
    if (j == i + 1 || j >= text.size() || text[j] != u'.')
        return false;
    *name = text.mid(i + 1, j - i - 1);
    *end = j + 1;
    return true;
}

// Running text for the reader: labels lose their underscore, stray
// underscores go, runs of spaces become one.
QString plainText(QStringView raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const QChar c = raw[i];
        if (c == u'_') {
            QStringView name;
            qsizetype end = 0;
            if (labelAt(raw, i, &name, &end)) {
                out += labelText(name);
                i = end;
            } else {
                ++i;
            }
            continue;
        }
        if (c.isSpace()) {
            if (!out.isEmpty() && !out.endsWith(u' '))
                out += u' ';
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    while (out.endsWith(u' '))
        out.chop(1);
    return out;
}

// The head of an article part: transcriptions and labels up to the first
// other word, with the part of speech picked out.
struct Header {
    QString pos;
    QStringList tokens;  // the other transcriptions and labels, in their order
    bool onlyTranscriptions = true;
    QString rest;  // raw, the translation or remark after the head
};

Header splitHeader(QStringView raw) {
    Header h;
    qsizetype i = 0;
    for (;;) {
        while (i < raw.size() && raw[i].isSpace())
            ++i;
        if (i >= raw.size())
            break;
        if (raw[i] == u',' && !h.tokens.isEmpty()) {
            h.tokens.last() += u',';  // "[haus], _pl. [..]"
            ++i;
            continue;
        }
        if (raw[i] == u'[') {
            const qsizetype close = raw.indexOf(u']', i);
            if (close < 0)
                break;
            h.tokens.append(plainText(raw.mid(i, close - i + 1)));
            i = close + 1;
            continue;
        }
        QStringView name;
        qsizetype end = 0;
        if (raw[i] == u'_' && labelAt(raw, i, &name, &end)) {
            const QString mark = posMark(name);
            if (!mark.isEmpty() && h.pos.isEmpty()) {
                h.pos = mark;
            } else {
                h.tokens.append(labelText(name));
                h.onlyTranscriptions = false;
            }
            i = end;
            continue;
        }
        break;
    }
    h.rest = raw.mid(i).trimmed().toString();
    return h;
}

// ---- Clauses and the line --------------------------------------------------

// The clauses of a text split at the semicolons outside brackets.
QStringList clauses(QStringView text) {
    QStringList out;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if ((c == u')' || c == u']' || c == u'}') && depth > 0)
            --depth;
        else if (c == u';' && depth == 0) {
            const QStringView part = text.mid(start, i - start).trimmed();
            if (!part.isEmpty())
                out.append(part.toString());
            start = i + 1;
        }
    }
    const QStringView last = text.mid(start).trimmed();
    if (!last.isEmpty())
        out.append(last.toString());
    return out;
}

// A part's head for the reader: the part of speech first, then what the
// homonym's head handed down (its transcription), then the part's own head.
QString joinHeader(const Header& h, const QStringList& carried, const QString& rest) {
    QStringList parts;
    if (!h.pos.isEmpty())
        parts.append(h.pos);
    parts += carried;
    parts += h.tokens;
    if (!rest.isEmpty())
        parts.append(rest);
    return parts.join(u' ');
}

// "3) text а) ...; б) ...": the sense under its own number, every
// sub-sense after it with its letter.
QString renderSense(const Sense& sense) {
    QString out = QString::number(sense.number) + u')';
    const QString text = plainText(sense.text);
    if (!text.isEmpty())
        out += u' ' + text;
    for (const QString& sub : sense.subsenses) {
        const QString piece = plainText(sub);
        if (!piece.isEmpty())
            out += u' ' + piece;
    }
    return out;
}

// ---- Russian equivalents ---------------------------------------------------

// The text without bracketed remarks and labels.
QString withoutRemarks(QStringView raw) {
    QString out;
    int depth = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
            continue;
        }
        if (c == u')' || c == u']' || c == u'}') {
            if (depth > 0)
                --depth;
            out += u' ';
            continue;
        }
        if (depth > 0)
            continue;
        QStringView name;
        qsizetype end = 0;
        if (c == u'_' && labelAt(raw, i, &name, &end)) {
            i = end - 1;
            out += u' ';
            continue;
        }
        out += c;
    }
    return out;
}

// A translation worth a line of its own: Cyrillic words (hyphens inside),
// at most three of them.
bool plainRussian(const QString& s) {
    if (s.isEmpty() || s.size() > 40 || !s.front().isLetter() || !s.back().isLetter())
        return false;
    int spaces = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u' ') {
            if (s[i - 1] == u' ')
                return false;
            ++spaces;
        } else if (c != u'-' && !isCyrillicLetter(c)) {
            return false;
        }
    }
    return spaces <= 2;
}

// An adjective's ending: "большой, старинный город" lists the modifiers of
// one noun, not three translations.
bool adjectiveLike(const QString& word) {
    static const char16_t* const kEndings[] = {u"ый", u"ий", u"ой", u"ая", u"яя", u"ое", u"ее", u"ые", u"ие"};
    if (word.contains(u' '))
        return false;
    return std::any_of(std::begin(kEndings), std::end(kEndings),
                       [&](const char16_t* e) { return word.endsWith(QStringView(e)); });
}

// Adds the glosses of one sense; returns how many it found.
int collectGlosses(QStringView raw, int ordinal, std::vector<Gloss>* out) {
    int index = 0;
    const QString text = withoutRemarks(raw);
    for (const QString& clause : clauses(text)) {
        // From the first example on, the Russian is the example's translation.
        if (std::any_of(clause.begin(), clause.end(), isLatin) || clause.contains(u'='))
            break;
        QStringList words;
        for (const QString& piece : clause.split(u',')) {
            QString word = piece.simplified();
            word.remove(u'"');
            word.remove(u'«');
            word.remove(u'»');
            while (!word.isEmpty() && (word.back() == u'?' || word.back() == u'!'))
                word.chop(1);
            words.append(word.trimmed().toLower());
        }
        const bool endsInPhrase = words.size() > 1 && words.back().contains(u' ');
        for (qsizetype w = 0; w < words.size(); ++w) {
            const QString& word = words[w];
            if (!plainRussian(word) || (endsInPhrase && w + 1 < words.size() && adjectiveLike(word)))
                continue;
            int tier;
            if (ordinal == 0)
                tier = index == 0 ? 0 : 1;
            else if (ordinal <= 2)
                tier = index == 0 ? 1 : 2;
            else
                tier = index == 0 ? 2 : 3;
            out->push_back(Gloss{word, tier});
            ++index;
        }
    }
    return index;
}

}  // namespace

QString toCodePage(QStringView text, int* dropped) {
    QString out;
    out.reserve(text.size());
    int missing = 0;
    for (QChar c : text) {
        if (cp1251FromChar(c.unicode()) >= 0) {
            out += c;
            continue;
        }
        const auto* s = std::find_if(std::begin(kStandIns), std::end(kStandIns),
                                     [&](const StandIn& x) { return x.ch == c.unicode(); });
        if (s != std::end(kStandIns)) {
            out += QLatin1String(s->text);
            continue;
        }
        // A Latin letter with a diacritic keeps its base letter.
        const QString d = c.decomposition();
        if (!d.isEmpty() && cp1251FromChar(d[0].unicode()) >= 0 && d[0].unicode() < 0x80) {
            out += d[0];
            continue;
        }
        ++missing;
    }
    if (dropped)
        *dropped += missing;
    return out;
}

bool Homonym::isEmpty() const {
    return intro.trimmed().isEmpty() && sections.empty();
}

Article parseArticle(const QString& text) {
    Article a;
    const QStringList lines = text.split(u'\n');
    a.headword = lines.value(0).trimmed();

    bool numberedHomonyms = false;
    qsizetype rest = 0;
    for (qsizetype i = 1; i < lines.size() && !numberedHomonyms; ++i)
        numberedHomonyms = homonymNumber(QStringView(lines[i]).trimmed(), &rest);

    std::vector<Homonym> hs(1);
    QString* current = &hs.back().intro;
    bool firstLine = true;
    bool sawNumber = false;
    bool preamble = false;  // text stood before the first homonym number
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringView line = QStringView(lines[i]).trimmed();
        if (line.isEmpty()) {
            // A blank line stands where a homonym number was lost; in an
            // article without numbers it stands for a lost "1." and the
            // senses that follow make the first part.
            if (numberedHomonyms && !hs.back().isEmpty()) {
                hs.emplace_back();
                current = &hs.back().intro;
            }
            continue;
        }
        if (firstLine) {
            firstLine = false;
            // Letters repeat their headword in small letters ("A" / "a").
            const qsizetype space = line.indexOf(u' ');
            const QStringView first = space < 0 ? line : line.left(space);
            if (first.compare(a.headword, Qt::CaseInsensitive) == 0 && first != a.headword) {
                line = space < 0 ? QStringView() : line.mid(space + 1).trimmed();
                if (line.isEmpty())
                    continue;
            }
        }
        int number = 0;
        if (homonymNumber(line, &rest)) {
            if (!sawNumber)
                preamble = !hs.back().isEmpty();
            sawNumber = true;
            if (!hs.back().isEmpty())
                hs.emplace_back();
            current = &hs.back().intro;
            appendLine(*current, line.mid(rest));
        } else if (numbered(line, u'.', &number, &rest)) {
            Homonym& h = hs.back();
            h.sections.push_back(Section{number, QString(), {}});
            current = &h.sections.back().intro;
            appendLine(*current, line.mid(rest));
        } else if (numbered(line, u')', &number, &rest)) {
            Homonym& h = hs.back();
            if (h.sections.empty())
                h.sections.push_back(Section{});
            h.sections.back().senses.push_back(Sense{number, QString(), {}});
            current = &h.sections.back().senses.back().text;
            appendLine(*current, line.mid(rest));
        } else if (subsenseLetter(line) && !hs.back().sections.empty() && !hs.back().sections.back().senses.empty()) {
            QStringList& subs = hs.back().sections.back().senses.back().subsenses;
            subs.append(QString());
            current = &subs.last();
            appendLine(*current, line);
        } else {
            appendLine(*current, line);
        }
    }

    for (Homonym& h : hs) {
        // Senses before a part numbered 2 are the part whose "1." was lost;
        // the homonym's head (mark, transcription) is that part's head.
        if (h.sections.size() >= 2 && h.sections[0].number == 0 && h.sections[1].number >= 2) {
            h.sections[0].number = h.sections[1].number - 1;
            if (h.sections[0].intro.isEmpty())
                std::swap(h.sections[0].intro, h.intro);
        }
    }
    // Text before the first number belongs to the first numbered homonym.
    if (preamble && hs.size() >= 2 && hs[0].sections.empty()) {
        QString head = hs[0].intro;
        appendLine(head, hs[1].intro);
        hs[1].intro = head;
        hs[0].intro.clear();
    }
    for (Homonym& h : hs)
        if (!h.isEmpty())
            a.homonyms.push_back(std::move(h));
    return a;
}

QString renderHomonym(const Homonym& h) {
    QStringList pieces;
    const Header head = splitHeader(h.intro);
    QStringList carried;  // the homonym's transcription, moved into its first part
    if (!h.sections.empty() && head.pos.isEmpty() && head.onlyTranscriptions && head.rest.isEmpty())
        carried = head.tokens;
    else if (!h.intro.trimmed().isEmpty())
        pieces.append(joinHeader(head, {}, plainText(head.rest)));

    // The parts and senses in the source's order, under the source's numbers.
    for (const Section& s : h.sections) {
        const Header sh = splitHeader(s.intro);
        QString part = joinHeader(sh, carried, plainText(sh.rest));
        carried.clear();
        if (s.number > 0)
            part = part.isEmpty() ? QString::number(s.number) + u'.'
                                  : QString::number(s.number) + QStringLiteral(". ") + part;
        for (const Sense& sense : s.senses)
            part += (part.isEmpty() ? QString() : QStringLiteral(" ")) + renderSense(sense);
        if (!part.isEmpty())
            pieces.append(part);
    }
    return pieces.join(u' ');
}

std::vector<Gloss> russianGlosses(const Homonym& h) {
    std::vector<Gloss> out;
    const Header head = splitHeader(h.intro);
    if (!head.rest.isEmpty())
        collectGlosses(head.rest, 0, &out);
    for (const Section& s : h.sections) {
        // A head with no translation of its own ("(went - gone)") is no sense.
        int ordinal = 0;
        const Header sh = splitHeader(s.intro);
        if (!sh.rest.isEmpty() && collectGlosses(sh.rest, ordinal, &out) > 0)
            ++ordinal;
        for (const Sense& sense : s.senses)
            collectGlosses(sense.text, ordinal++, &out);
    }
    return out;
}

}  // namespace quill::vocbuild
