// The study cards' sentence search.  Input: the spellings wanted, one row a
// line (spellings of a row between spaces), a 0 byte, the text (UTF-8 or
// code page 1251, as a text file is read).
//
// Properties: one hit per row; a hit lies inside its sentence, which holds
// no line break, Tab or other control character and is no longer than the
// card limit (plus the marks of a cut); the marked word, its word characters
// folded, is one of the row's spellings; a spelling of plain letters that
// stands in the text as a word of its own is always found.  The cards file
// of those sentences, written a piece at a time, is the file made whole,
// one line per row of seven fields.
#include "frequency/PlainText.h"
#include "frequency/StudyCards.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

char16_t fold(char16_t c) {
    if (c == u'\u2019')
        return u'\'';
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// The word characters of `s`, folded as the count folds them.
QString wordKey(QStringView s) {
    QString out;
    for (QChar ch : s) {
        const char16_t c = ch.unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'' || c == u'\u2019')
            out += QChar(fold(c));
    }
    return out;
}

bool isSeparator(QChar c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

// A..Z folded to a..z, nothing else (the count's folding).
QString asciiLower(const QString& s) {
    QString out = s;
    for (QChar& c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

// `form` (plain letters) stands in `text` between separators or the ends.
bool standsAlone(const QString& text, const QString& form) {
    const QString t = asciiLower(text);
    const QString f = asciiLower(form);
    for (qsizetype at = t.indexOf(f); at >= 0; at = t.indexOf(f, at + 1)) {
        const qsizetype end = at + f.size();
        if ((at == 0 || isSeparator(t[at - 1])) && (end == t.size() || isSeparator(t[end])))
            return true;
    }
    return false;
}

bool plainLetters(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    const auto [rowsText, bytes] = fuzz::splitAtZero(data, size);
    std::vector<QStringList> wanted;
    for (const QByteArray& line : rowsText.split('\n')) {
        if (wanted.size() == 50)
            break;
        wanted.push_back(QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    const QString text = decodePlainText(bytes);

    const std::vector<SentenceHit> hits = firstSentences(text, wanted);
    FUZZ_CHECK(hits.size() == wanted.size(), "one hit per row");
    // The file's bytes, searched in place where they are the characters,
    // give the same sentences.
    const std::vector<SentenceHit> fromBytes = SentenceText::ofFileBytes(bytes).firstSentences(wanted);
    FUZZ_CHECK(fromBytes.size() == hits.size(), "one hit per row from the bytes");
    for (std::size_t r = 0; r < hits.size(); ++r)
        FUZZ_CHECK(fromBytes[r].text == hits[r].text && fromBytes[r].wordAt == hits[r].wordAt &&
                       fromBytes[r].wordLength == hits[r].wordLength,
                   "the bytes' sentence differs");
    for (std::size_t r = 0; r < hits.size(); ++r) {
        const SentenceHit& h = hits[r];
        bool aloneSomewhere = false;
        for (const QString& form : wanted[r])
            aloneSomewhere = aloneSomewhere || (plainLetters(form) && standsAlone(text, form));
        if (h.wordAt < 0) {
            FUZZ_CHECK(h.text.isEmpty(), "text without a word");
            FUZZ_CHECK(!aloneSomewhere, "a word of its own not found");
            continue;
        }
        FUZZ_CHECK(h.wordLength > 0 && h.wordAt + h.wordLength <= h.text.size(), "word inside the sentence");
        FUZZ_CHECK(h.text.size() <= std::max(SentenceHit::kSentenceLimit, h.wordLength) + 4, "sentence length");
        for (QChar c : h.text)
            FUZZ_CHECK(c.unicode() >= 0x20, "control character in a sentence");
        const QString key = wordKey(QStringView(h.text).sliced(h.wordAt, h.wordLength));
        bool spelled = false;
        for (const QString& form : wanted[r])
            spelled = spelled || wordKey(form) == key;
        FUZZ_CHECK(spelled, "marked word " + key.toStdString());
    }

    std::vector<StudyCard> cards;
    for (std::size_t r = 0; r < hits.size(); ++r) {
        const QString word = wanted[r].value(0);
        cards.push_back({word, text.left(40), qint64(r), QStringLiteral("1%"), hits[r], wanted[r]});
    }
    struct Pieces : FileSink {
        bool write(QByteArrayView piece) override {
            all += piece;
            return true;
        }
        QByteArray all;
    } sink;
    const QString name = QString::fromLatin1(rowsText.left(20));
    FUZZ_CHECK(writeStudyCardsFile(cards, name, sink).ok(), "writing to a sink");
    const QByteArray whole = studyCardsFile(cards, name);
    FUZZ_CHECK(sink.all == whole, "the streamed file differs");
    QList<QByteArray> lines = whole.split('\n');
    FUZZ_CHECK(lines.size() == qsizetype(cards.size()) + 5 && lines.last().isEmpty(), "one line per row");
    for (qsizetype i = 4; i + 1 < lines.size(); ++i)
        FUZZ_CHECK(lines[i].count('\t') == 6 && !lines[i].contains('\r'), "seven fields on one line");
    return 0;
}
