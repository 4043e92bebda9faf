#include "frequency/StudyCards.h"

#include <QHash>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "dictionary/Normalize.h"
#include "english/HeadwordIndex.h"
#include "frequency/ListItem.h"
#include "frequency/PlainText.h"
#include "platform/Text16.h"

namespace quill {
namespace {

// The word characters and word separators of the count (WordCount.h); the
// typographic apostrophe counts as the apostrophe there too.
bool isWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'' || c == u'\u2019';
}
bool isSeparator(char16_t c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}
bool isLineBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}
// What a sentence shows as one space.
bool isWhite(char16_t c) {
    return c < 0x20 || c == u' ';
}
bool isTerminator(char16_t c) {
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}
bool isCloser(char16_t c) {
    return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'\u201D' || c == u'\u2019' || c == u'\u00BB';
}
// The count folds A-Z onto a-z and spells the typographic apostrophe plainly.
char16_t fold(char16_t c) {
    if (c == u'\u2019')
        return u'\'';
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// The characters of a text as the sentence search reads them, by position:
// a 16-bit text, or bytes that are its characters one to one (ASCII, or code
// page 1251 throughout), read in place through the code page's table.
struct Utf16Chars {
    QStringView s;
    qsizetype size() const { return s.size(); }
    QChar operator[](qsizetype i) const { return s[i]; }
};
struct ByteChars {
    QByteArrayView b;
    const char16_t* table;  // cp1251Table()
    qsizetype size() const { return b.size(); }
    QChar operator[](qsizetype i) const { return QChar(table[static_cast<unsigned char>(b[i])]); }
};

// A hash of a folded spelling, taken character by character, so neither a
// row's form nor a word of the text is copied to be looked up.
struct FoldHash {
    quint64 value = 14695981039346656037ull;
    void add(char16_t folded) { value = (value ^ folded) * 1099511628211ull; }
};

quint64 formHash(QStringView form) {
    FoldHash h;
    for (QChar c : form)
        h.add(fold(c.unicode()));
    return h.value;
}

bool sameFolded(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a[i].unicode()) != fold(b[i].unicode()))
            return false;
    }
    return true;
}

// The word characters of text[start, end), folded, are `form` folded.
template <class Text>
bool wordIs(const Text& text, qsizetype start, qsizetype end, qsizetype letters, QStringView form) {
    if (letters != form.size())
        return false;
    qsizetype j = 0;
    for (qsizetype i = start; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (isWordChar(c) && fold(c) != fold(form[j++].unicode()))
            return false;
    }
    return true;
}

// A full stop after these ends no sentence: titles before a name ("Mr.
// Smith"), an initial ("J. K. Rowling") and the letters of "e.g.", "i.e.".
template <class Text>
bool isAbbreviation(const Text& text, qsizetype start, qsizetype dot) {
    qsizetype b = dot;
    while (b > start && text[b - 1].isLetter())
        --b;
    const qsizetype length = dot - b;
    if (b > start && !text[b - 1].isSpace() && text[b - 1] != u'.' && text[b - 1] != u'(')
        return false;
    if (length == 1)
        return text[b].isUpper() || (b > start && text[b - 1] == u'.');
    static const char* const kTitles[] = {"Mr", "Mrs", "Ms", "Dr", "St", "Jr", "Sr", "Prof", "Rev", "Mt", "Messrs"};
    for (const char* title : kTitles) {
        if (qsizetype(std::strlen(title)) != length)
            continue;
        qsizetype k = 0;
        while (k < length && text[b + k] == QLatin1Char(title[k]))
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

// The sentence before the separator at `at` ends with a terminator, perhaps
// followed by closing quotes and brackets.
template <class Text>
bool endsWithTerminator(const Text& text, qsizetype start, qsizetype at) {
    qsizetype i = at - 1;
    while (i >= start && isCloser(text[i].unicode()))
        --i;
    if (i < start || !isTerminator(text[i].unicode()))
        return false;
    return !(i == at - 1 && text[i] == u'.' && isAbbreviation(text, start, i));
}

// A blank line follows the line break at `at`.
template <class Text>
bool blankLineFollows(const Text& text, qsizetype at) {
    qsizetype j = at + 1;
    if (text[at] == u'\r' && j < text.size() && text[j] == u'\n')
        ++j;
    while (j < text.size() && (text[j] == u' ' || text[j] == u'\t'))
        ++j;
    return j < text.size() && isLineBreak(text[j].unicode());
}

struct Pending {
    std::size_t row;
    qsizetype wordStart;  // in the text
    qsizetype wordEnd;
    const QString* form;  // the spelling of the row found there
};

// Calls visit(at, k) for each character text[k] the sentence text[start, end)
// shows, `at` being its place in the sentence with white space collapsed to
// single spaces (a space shows as k == -1).  Returns the sentence's length.
template <class Text, typename Visit>
qsizetype collapse(const Text& text, qsizetype start, qsizetype end, Visit&& visit) {
    qsizetype at = 0;
    bool space = false;
    for (qsizetype k = start; k < end; ++k) {
        if (isWhite(text[k].unicode())) {
            space = at > 0;
            continue;
        }
        if (space)
            visit(at++, qsizetype(-1));
        space = false;
        visit(at++, k);
    }
    return at;
}

// Fills the hits of `pending` from the sentence text[start, end).  The
// sentence is copied only as far as a card shows it: whole when it is short,
// the words around each word when it is long.
template <class Text>
void resolve(const Text& text, qsizetype start, qsizetype end, const std::vector<Pending>& pending,
             std::vector<SentenceHit>* hits) {
    while (end > start && isWhite(text[end - 1].unicode()))
        --end;
    auto charAt = [&](qsizetype k) { return k < 0 ? QLatin1Char(' ') : text[k]; };
    // Where each word's first and last character land in the collapsed text.
    std::vector<std::pair<qsizetype, qsizetype>> at(pending.size(), {-1, -1});
    std::size_t next = 0;  // pending entries are in text order
    const qsizetype size = collapse(text, start, end, [&](qsizetype pos, qsizetype k) {
        for (std::size_t p = next; k >= 0 && p < pending.size() && pending[p].wordStart <= k; ++p) {
            if (pending[p].wordStart == k)
                at[p].first = pos;
            if (pending[p].wordEnd == k + 1)
                at[p].second = pos + 1;
        }
        while (next < pending.size() && at[next].second >= 0)
            ++next;
    });
    if (size <= SentenceHit::kSentenceLimit) {
        QString out;
        out.reserve(size);
        collapse(text, start, end, [&](qsizetype, qsizetype k) { out += charAt(k); });
        for (std::size_t p = 0; p < pending.size(); ++p)
            (*hits)[pending[p].row] = {out, at[p].first, at[p].second - at[p].first};
        return;
    }
    // A sentence too long for a card: for each word the part from `margin`
    // before it to one past `margin` after it, where the cut is chosen.
    struct Window {
        qsizetype from;
        qsizetype to;  // the cut's end before it moves back to a space
        qsizetype end;
        std::size_t p;
        QString text;
    };
    std::vector<Window> windows;
    windows.reserve(pending.size());
    for (std::size_t p = 0; p < pending.size(); ++p) {
        // A sentence that is the word alone, spelled as the row spells it (a
        // text of one word of megabytes), shares the row's text: a copy would
        // cost as much again as the word.
        if (pending[p].form->size() == size) {
            bool same = true;
            collapse(text, start, end,
                     [&](qsizetype pos, qsizetype k) { same = same && charAt(k) == pending[p].form->at(pos); });
            if (same) {
                (*hits)[pending[p].row] = {*pending[p].form, 0, size};
                continue;
            }
        }
        const qsizetype a = at[p].first;
        const qsizetype b = at[p].second;
        const qsizetype margin = std::max<qsizetype>(0, (SentenceHit::kSentenceLimit - (b - a)) / 2);
        const qsizetype from = std::max<qsizetype>(0, a - margin);
        const qsizetype to = std::min<qsizetype>(size, b + margin);
        windows.push_back({from, to, std::min(size, to + 1), p, QString()});
    }
    std::vector<std::size_t> order(windows.size());
    for (std::size_t w = 0; w < order.size(); ++w)
        order[w] = w;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return windows[x].from < windows[y].from; });
    std::vector<std::size_t> open;  // the windows over the current place
    std::size_t opened = 0;
    collapse(text, start, end, [&](qsizetype pos, qsizetype k) {
        while (opened < order.size() && windows[order[opened]].from == pos) {
            windows[order[opened]].text.reserve(windows[order[opened]].end - pos);
            open.push_back(order[opened++]);
        }
        const QChar c = charAt(k);
        std::erase_if(open, [&](std::size_t w) {
            windows[w].text += c;
            return pos + 1 >= windows[w].end;
        });
    });
    for (Window& w : windows) {
        const qsizetype a = at[w.p].first;
        const qsizetype b = at[w.p].second;
        qsizetype from = w.from;
        qsizetype to = w.to;
        // The cut starts after the first space before the word and ends at
        // the last space after it, so it shows whole words.
        if (from > 0) {
            const qsizetype s = w.text.indexOf(QLatin1Char(' '));
            from = (s >= 0 && w.from + s < a) ? w.from + s + 1 : from;
        }
        if (to < size) {
            const qsizetype s = w.text.lastIndexOf(QLatin1Char(' '), to - w.from);
            to = (s >= 0 && w.from + s >= b) ? w.from + s : to;
        }
        QString cut = std::move(w.text);
        cut.truncate(to - w.from);
        cut.remove(0, from - w.from);
        qsizetype wordAt = a - from;
        if (from > 0) {
            cut.prepend(QStringLiteral("… "));
            wordAt += 2;
        }
        if (to < size)
            cut += QStringLiteral(" …");
        (*hits)[pending[w.p].row] = {std::move(cut), wordAt, b - a};
    }
}

template <class Text>
std::vector<SentenceHit> sentencesIn(const Text& text, const std::vector<QStringList>& wanted) {
    std::vector<SentenceHit> hits(wanted.size());
    // Each folded spelling once, with the rows it belongs to; found through
    // its hash.
    struct Spelling {
        const QString* form;
        std::vector<std::size_t> rows;
    };
    std::vector<Spelling> spellings;
    QHash<quint64, std::vector<std::size_t>> spellingsOf;
    for (std::size_t r = 0; r < wanted.size(); ++r) {
        for (const QString& form : wanted[r]) {
            std::vector<std::size_t>& same = spellingsOf[formHash(form)];
            auto it = std::find_if(same.begin(), same.end(),
                                   [&](std::size_t s) { return sameFolded(*spellings[s].form, form); });
            if (it == same.end()) {
                same.push_back(spellings.size());
                spellings.push_back({&form, {}});
                it = same.end() - 1;
            }
            std::vector<std::size_t>& rows = spellings[*it].rows;
            if (rows.empty() || rows.back() != r)
                rows.push_back(r);
        }
    }
    std::vector<bool> found(wanted.size(), false);
    std::size_t missing = spellings.empty() ? 0 : wanted.size();

    std::vector<Pending> pending;  // the words of the open sentence
    qsizetype sentence = -1;       // start of the open sentence
    qsizetype wordStart = -1;
    qsizetype wordEnd = -1;  // after its last word character so far
    FoldHash wordHash;       // of the word's folded word characters so far
    qsizetype letters = 0;   // its word characters so far

    auto endWord = [&] {
        if (wordStart < 0)
            return;
        const auto same = spellingsOf.constFind(wordHash.value);
        if (same != spellingsOf.constEnd()) {
            for (std::size_t s : *same) {
                if (!wordIs(text, wordStart, wordEnd, letters, *spellings[s].form))
                    continue;
                for (std::size_t r : spellings[s].rows) {
                    if (!found[r]) {
                        found[r] = true;
                        --missing;
                        pending.push_back({r, wordStart, wordEnd, spellings[s].form});
                    }
                }
                break;
            }
        }
        wordStart = -1;
    };
    auto endSentence = [&](qsizetype at) {
        if (sentence >= 0 && !pending.empty())
            resolve(text, sentence, at, pending, &hits);
        pending.clear();
        sentence = -1;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (sentence < 0 && !isWhite(c)) {
            // Nothing left to find once the last found sentence is over.
            if (missing == 0)
                break;
            sentence = i;
        }
        if (isWordChar(c)) {
            if (wordStart < 0) {
                wordStart = i;
                wordHash = FoldHash();
                letters = 0;
            }
            wordHash.add(fold(c));
            ++letters;
            wordEnd = i + 1;
        } else if (isSeparator(c)) {
            endWord();
            if (sentence >= 0 &&
                (endsWithTerminator(text, sentence, i) || (isLineBreak(c) && blankLineFollows(text, i))))
                endSentence(i);
        }
    }
    endWord();
    endSentence(text.size());
    return hits;
}

}  // namespace

std::vector<SentenceHit> firstSentences(QStringView text, const std::vector<QStringList>& wanted) {
    return sentencesIn(Utf16Chars{text}, wanted);
}

SentenceText SentenceText::ofFileBytes(QByteArray bytes) {
    SentenceText t;
    if (decodesByteForByte(bytes)) {
        t.bytes_ = std::move(bytes);
        t.inPlace_ = true;
    } else {
        // The bytes go once the characters are out.
        t.decoded_ = decodePlainText(bytes);
        bytes = QByteArray();
        t.text_ = t.decoded_;
    }
    return t;
}

std::vector<SentenceHit> SentenceText::firstSentences(const std::vector<QStringList>& wanted) const {
    if (inPlace_)
        return sentencesIn(ByteChars{bytes_, cp1251Table()}, wanted);
    return quill::firstSentences(decoded_.isNull() ? text_ : QStringView(decoded_), wanted);
}

std::vector<StudyCard> studyCards(const std::vector<FormGroup>& rows, const SentenceText& text, qint64 total,
                                  Translation& translation, EnglishRules* english) {
    // The translations first: a lookup's own copies of a long word are gone
    // before the sentences are copied out of the text.  A word whose
    // comparison form is longer than every key can be no key nor a form of
    // one: it is not looked up, and no copy of it is made.
    const qsizetype longest = wordLengthBound(translation.table());
    std::vector<StudyCard> cards;
    cards.reserve(rows.size());
    for (const FormGroup& g : rows) {
        QString meaning;
        if (g.word.size() <= longest || NormalizedKeyLength(g.word) <= longest) {
            WordAnswer answer = answerListed(translation, english, g.word);
            if (answer.found)
                meaning = std::move(answer.text);
        }
        cards.push_back({g.word,
                         meaning,
                         g.count,
                         QString::number(sharePercent(g.count, total)) + QLatin1Char('%'),
                         {},
                         g.forms.isEmpty() ? QStringList{g.word} : g.forms});
    }
    std::vector<QStringList> wanted;
    wanted.reserve(rows.size());
    for (const FormGroup& g : rows)
        wanted.push_back(g.forms);
    std::vector<SentenceHit> sentences = text.firstSentences(wanted);
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i].sentence = std::move(sentences[i]);
    return cards;
}

namespace {

// Where the cards file's bytes gather: whole in `bytes`, or, with a sink,
// handed on each time about kSpill bytes have gathered, so a file of
// hundreds of megabytes is never held whole.
struct CardsOut {
    QByteArray bytes;
    FileSink* sink = nullptr;
    bool failed = false;  // the sink refused a piece: nothing more is made

    static constexpr qsizetype kSpill = qsizetype(1) << 20;

    void spillIfFull() {
        if (sink && bytes.size() >= kSpill)
            spill();
    }
    void spill() {
        if (!sink || bytes.isEmpty())
            return;
        failed = failed || !sink->write(bytes);
        bytes.truncate(0);  // the room stays for the next piece
    }
};

// Appends `text` as one field in UTF-8: the characters that cardField
// escapes as their entities, runs of the others encoded straight into `out`,
// so a long field is never held twice.
void appendField(CardsOut& out, QStringView text) {
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // A run is encoded a piece at a time, so the room asked for beyond what
    // is written stays small however long the run; a piece never ends
    // between the two halves of a surrogate pair.
    auto appendRun = [&](QStringView run) {
        constexpr qsizetype kPiece = qsizetype(1) << 16;
        while (!run.isEmpty() && !out.failed) {
            qsizetype n = std::min(run.size(), kPiece);
            if (n < run.size() && run[n - 1].isHighSurrogate())
                --n;
            const qsizetype at = out.bytes.size();
            out.bytes.resize(at + utf8.requiredSpace(n));
            char* end = utf8.appendToBuffer(out.bytes.data() + at, run.first(n));
            out.bytes.truncate(end - out.bytes.constData());
            out.spillIfFull();
            run = run.sliced(n);
        }
    };
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i].unicode()) {
            case u'&':
                entity = "&amp;";
                break;
            case u'<':
                entity = "&lt;";
                break;
            case u'>':
                entity = "&gt;";
                break;
            case u'"':
                entity = "&quot;";
                break;
            case u'\t':
                entity = "&#9;";
                break;
            case u'\r':
            case u'\n':
                entity = "<br>";
                break;
            default:
                continue;
        }
        appendRun(text.sliced(run, i - run));
        out.bytes.append(entity);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        run = i + 1;
    }
    appendRun(text.sliced(run));
}

}  // namespace

QString cardField(QStringView text) {
    CardsOut out;
    appendField(out, text);
    return QString::fromUtf8(out.bytes);
}

QByteArray studyCardsHeader() {
    // The separator comes first: the names of the columns are separated by it.
    return QByteArrayLiteral(
               "#separator:tab\n"
               "#html:true\n"
               "#columns:") +
           QStringLiteral("Слово\tПеревод\tСколько раз\tДоля\tПредложение\tФормы\tМетки").toUtf8() +
           QByteArrayLiteral(
               "\n"
               "#tags column:7\n");
}

QString studyCardsTags(const QString& textName) {
    QString tags = QStringLiteral("quillmere");
    const qsizetype slash = std::max(textName.lastIndexOf(u'\\'), textName.lastIndexOf(u'/'));
    QString name = textName.mid(slash + 1);
    if (name.isEmpty())
        return tags;
    for (QChar& c : name) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == u'"')
            c = u'_';
    }
    return tags + QLatin1Char(' ') + name;
}

namespace {

// The lines of the cards after the header, card by card into `out`.
void writeCards(CardsOut& out, const std::vector<StudyCard>& cards, const QByteArray& tags) {
    for (const StudyCard& card : cards) {
        if (out.failed)
            return;
        appendField(out, card.word);
        out.bytes += '\t';
        appendField(out, card.translation);
        out.bytes += '\t' + QByteArray::number(card.count) + '\t';
        appendField(out, card.share);
        out.bytes += '\t';
        const SentenceHit& s = card.sentence;
        if (s.wordAt >= 0) {
            const QStringView t(s.text);
            appendField(out, t.left(s.wordAt));
            out.bytes += "<b>";
            appendField(out, t.sliced(s.wordAt, s.wordLength));
            out.bytes += "</b>";
            appendField(out, t.sliced(s.wordAt + s.wordLength));
        }
        out.bytes += '\t';
        // Form by form: a joined copy of a form of megabytes would cost as
        // much again.
        for (qsizetype f = 0; f < card.forms.size(); ++f) {
            if (f > 0)
                out.bytes += ", ";
            appendField(out, card.forms[f]);
        }
        out.bytes += '\t';
        out.bytes += tags;
        out.bytes += '\n';
        out.spillIfFull();
    }
}

}  // namespace

QByteArray studyCardsFile(const std::vector<StudyCard>& cards, const QString& textName) {
    const QByteArray tags = studyCardsTags(textName).toUtf8();
    qsizetype size = 0;
    for (const StudyCard& card : cards) {
        size += card.word.size() + card.translation.size() + card.sentence.text.size() + tags.size() + 48;
        for (const QString& form : card.forms)
            size += form.size() + 2;
    }
    CardsOut out;
    out.bytes = studyCardsHeader();
    out.bytes.reserve(out.bytes.size() + size);
    writeCards(out, cards, tags);
    return out.bytes;
}

Outcome writeStudyCardsFile(const std::vector<StudyCard>& cards, const QString& textName, FileSink& sink) {
    CardsOut out;
    out.sink = &sink;
    out.bytes = studyCardsHeader();
    out.bytes.reserve(CardsOut::kSpill + (qsizetype(1) << 17));
    writeCards(out, cards, studyCardsTags(textName).toUtf8());
    out.spill();
    return Outcome();
}

Result<std::vector<StudyCard>> studyCardsOfTextFile(const FileSystem& fs, const QString& textPath,
                                                    const std::vector<FormGroup>& rows, qint64 total,
                                                    Translation& translation, EnglishRules* english) {
    if (rows.empty())
        return Outcome::failure(QStringLiteral("Список слов пуст, сохранять нечего."));
    Result<QByteArray> bytes = textPath.isEmpty() ? Outcome::failure(QString()) : fs.readFile(textPath);
    if (!bytes)
        return Outcome::failure(
            QStringLiteral("Не удалось снова прочитать текст «%1».\n%2").arg(textPath, bytes.message()));
    // The text (its bytes, read in place where they are its characters) is
    // dropped once its sentences are out; the file is made from the cards
    // as it is written (writeStudyCardsFile).
    return studyCards(rows, SentenceText::ofFileBytes(std::move(*bytes)), total, translation, english);
}

}  // namespace quill
