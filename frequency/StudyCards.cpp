#include "frequency/StudyCards.h"

#include <QHash>
#include <QStringEncoder>
#include <algorithm>

#include "frequency/ListItem.h"
#include "frequency/PlainText.h"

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
QString folded(QStringView word) {
    QString out(word.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < word.size(); ++i)
        out[i] = QChar(fold(word[i].unicode()));
    return out;
}

// A full stop after these ends no sentence: titles before a name ("Mr.
// Smith"), an initial ("J. K. Rowling") and the letters of "e.g.", "i.e.".
bool isAbbreviation(QStringView text, qsizetype start, qsizetype dot) {
    qsizetype b = dot;
    while (b > start && text[b - 1].isLetter())
        --b;
    const QStringView word = text.sliced(b, dot - b);
    if (b > start && !text[b - 1].isSpace() && text[b - 1] != u'.' && text[b - 1] != u'(')
        return false;
    if (word.size() == 1)
        return word[0].isUpper() || (b > start && text[b - 1] == u'.');
    static const char* const kTitles[] = {"Mr", "Mrs", "Ms", "Dr", "St", "Jr", "Sr", "Prof", "Rev", "Mt", "Messrs"};
    for (const char* title : kTitles) {
        if (word == QLatin1String(title))
            return true;
    }
    return false;
}

// The sentence before the separator at `at` ends with a terminator, perhaps
// followed by closing quotes and brackets.
bool endsWithTerminator(QStringView text, qsizetype start, qsizetype at) {
    qsizetype i = at - 1;
    while (i >= start && isCloser(text[i].unicode()))
        --i;
    if (i < start || !isTerminator(text[i].unicode()))
        return false;
    return !(i == at - 1 && text[i] == u'.' && isAbbreviation(text, start, i));
}

// A blank line follows the line break at `at`.
bool blankLineFollows(QStringView text, qsizetype at) {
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
};

// Builds the sentence text[start, end) with white space collapsed and fills
// the hits of `pending`.
void resolve(QStringView text, qsizetype start, qsizetype end, const std::vector<Pending>& pending,
             std::vector<SentenceHit>* hits) {
    while (end > start && isWhite(text[end - 1].unicode()))
        --end;
    // Where each word's first and last character land in the collapsed text.
    std::vector<std::pair<qsizetype, qsizetype>> at(pending.size(), {-1, -1});
    QString out;
    out.reserve(end - start);  // collapsing only shortens it
    bool space = false;
    std::size_t next = 0;  // pending entries are in text order
    for (qsizetype k = start; k < end; ++k) {
        const char16_t c = text[k].unicode();
        if (isWhite(c)) {
            space = !out.isEmpty();
            continue;
        }
        if (space)
            out += QLatin1Char(' ');
        space = false;
        for (std::size_t p = next; p < pending.size() && pending[p].wordStart <= k; ++p) {
            if (pending[p].wordStart == k)
                at[p].first = out.size();
            if (pending[p].wordEnd == k + 1)
                at[p].second = out.size() + 1;
        }
        while (next < pending.size() && at[next].second >= 0)
            ++next;
        out += QChar(c);
    }
    const qsizetype size = out.size();
    for (std::size_t p = 0; p < pending.size(); ++p) {
        SentenceHit& hit = (*hits)[pending[p].row];
        const qsizetype a = at[p].first;
        const qsizetype b = at[p].second;
        if (size <= SentenceHit::kSentenceLimit) {
            hit = {out, a, b - a};
            continue;
        }
        // A sentence too long for a card: the words around the word.
        const qsizetype margin = std::max<qsizetype>(0, (SentenceHit::kSentenceLimit - (b - a)) / 2);
        qsizetype from = std::max<qsizetype>(0, a - margin);
        qsizetype to = std::min<qsizetype>(size, b + margin);
        if (from > 0) {
            const qsizetype s = out.indexOf(QLatin1Char(' '), from);
            from = (s >= 0 && s < a) ? s + 1 : from;
        }
        if (to < size) {
            const qsizetype s = out.lastIndexOf(QLatin1Char(' '), to);
            to = (s >= b) ? s : to;
        }
        // The last word's cut is made in the sentence's own memory: a word
        // of a hundred megabytes is not copied again.
        QString cut = p + 1 == pending.size() ? std::move(out) : out.mid(from, to - from);
        if (cut.size() == size) {
            cut.truncate(to);
            cut.remove(0, from);
        }
        qsizetype wordAt = a - from;
        if (from > 0) {
            cut.prepend(QStringLiteral("… "));
            wordAt += 2;
        }
        if (to < size)
            cut += QStringLiteral(" …");
        hit = {std::move(cut), wordAt, b - a};
    }
}

}  // namespace

std::vector<SentenceHit> firstSentences(QStringView text, const std::vector<QStringList>& wanted) {
    std::vector<SentenceHit> hits(wanted.size());
    QHash<QString, std::vector<std::size_t>> rowsOf;
    for (std::size_t r = 0; r < wanted.size(); ++r) {
        for (const QString& form : wanted[r]) {
            std::vector<std::size_t>& rows = rowsOf[folded(form)];
            if (rows.empty() || rows.back() != r)
                rows.push_back(r);
        }
    }
    std::vector<bool> found(wanted.size(), false);
    std::size_t missing = rowsOf.isEmpty() ? 0 : wanted.size();

    std::vector<Pending> pending;  // the words of the open sentence
    qsizetype sentence = -1;       // start of the open sentence
    QString key;                   // the folded word just read
    qsizetype wordStart = -1;
    qsizetype wordEnd = -1;  // after its last word character so far

    auto endWord = [&] {
        if (wordStart < 0)
            return;
        // The folded word characters of the word, written into the key's
        // own memory (kept from word to word).
        key.resize(wordEnd - wordStart);
        QChar* k = key.data();
        for (qsizetype j = wordStart; j < wordEnd; ++j) {
            const char16_t c = text[j].unicode();
            if (isWordChar(c))
                *k++ = QChar(fold(c));
        }
        key.truncate(k - key.constData());
        const auto rows = rowsOf.constFind(key);
        if (rows != rowsOf.constEnd()) {
            for (std::size_t r : *rows) {
                if (!found[r]) {
                    found[r] = true;
                    --missing;
                    pending.push_back({r, wordStart, wordEnd});
                }
            }
        }
        wordStart = -1;
        // A word of megabytes does not keep its room for the words after it.
        if (key.capacity() > (qsizetype(1) << 20))
            key = QString();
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
            if (wordStart < 0)
                wordStart = i;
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

std::vector<StudyCard> studyCards(const std::vector<FormGroup>& rows, QStringView text, qint64 total,
                                  Translation& translation) {
    std::vector<QStringList> wanted;
    wanted.reserve(rows.size());
    for (const FormGroup& g : rows)
        wanted.push_back(g.forms);
    std::vector<SentenceHit> sentences = firstSentences(text, wanted);

    std::vector<StudyCard> cards;
    cards.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FormGroup& g = rows[i];
        bool found = false;
        QString meaning = formTranslation(translation, g.word, &found);
        if (!found)
            meaning.clear();
        cards.push_back({g.word, meaning, g.count, QString::number(sharePercent(g.count, total)) + QLatin1Char('%'),
                         std::move(sentences[i])});
    }
    return cards;
}

namespace {

// Appends `text` as one field in UTF-8: the characters that cardField
// escapes as their entities, runs of the others encoded straight into `out`,
// so a long field is never held twice.
void appendField(QByteArray* out, QStringView text) {
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    auto appendRun = [&](QStringView run) {
        if (run.isEmpty())
            return;
        const qsizetype at = out->size();
        out->resize(at + utf8.requiredSpace(run.size()));
        char* end = utf8.appendToBuffer(out->data() + at, run);
        out->truncate(end - out->constData());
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
        out->append(entity);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        run = i + 1;
    }
    appendRun(text.sliced(run));
}

}  // namespace

QString cardField(QStringView text) {
    QByteArray bytes;
    appendField(&bytes, text);
    return QString::fromUtf8(bytes);
}

QByteArray studyCardsFile(const std::vector<StudyCard>& cards) {
    qsizetype size = 0;
    for (const StudyCard& card : cards)
        size += card.word.size() + card.translation.size() + card.sentence.text.size() + 40;
    QByteArray out;
    out.reserve(size);
    for (const StudyCard& card : cards) {
        appendField(&out, card.word);
        out += '\t';
        appendField(&out, card.translation);
        out += '\t' + QByteArray::number(card.count) + '\t';
        appendField(&out, card.share);
        out += '\t';
        const SentenceHit& s = card.sentence;
        if (s.wordAt >= 0) {
            const QStringView t(s.text);
            appendField(&out, t.left(s.wordAt));
            out += "<b>";
            appendField(&out, t.sliced(s.wordAt, s.wordLength));
            out += "</b>";
            appendField(&out, t.sliced(s.wordAt + s.wordLength));
        }
        out += '\n';
    }
    return out;
}

Result<QByteArray> studyCardsOfTextFile(const FileSystem& fs, const QString& textPath,
                                        const std::vector<FormGroup>& rows, qint64 total, Translation& translation) {
    if (rows.empty())
        return Outcome::failure(QStringLiteral("Список слов пуст, сохранять нечего."));
    const Result<QByteArray> bytes = textPath.isEmpty() ? Outcome::failure(QString()) : fs.readFile(textPath);
    if (!bytes)
        return Outcome::failure(
            QStringLiteral("Не удалось снова прочитать текст «%1».\n%2").arg(textPath, bytes.message()));
    return studyCardsFile(studyCards(rows, decodePlainText(*bytes), total, translation));
}

}  // namespace quill
