/*
 * Counts words in a byte text in one direct pass, as a reference for the counters, and builds
 * random texts to feed both. referenceCount spells apostrophes plainly, collects runs of ASCII
 * letters and apostrophes, and tallies them without regard to letter case under the first spelling
 * seen. It then lists the unknown words from the highest count down. randomText draws words, noise
 * and separators from a TextRecipe with the caller's generator, so one seed gives one text.
 */
#include "tests/frequency/ReferenceCounter.h"

#include <algorithm>

#include "platform/TextCompare.h"

namespace quill::test {
namespace {

// The typographic apostrophe spelled plainly before the word rules apply:
// 0x92 after an ASCII byte or at the start (code page 1251), and the lead
// byte of UTF-8 E2 80 99, whose last two bytes are left for the word to skip.
QByteArray plainApostrophes(QByteArray bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool afterAscii = i == 0 || static_cast<unsigned char>(bytes[i - 1]) < 0x80;
        if ((b == 0x92 && afterAscii) || (b == 0xE2 && bytes.mid(i + 1, 2) == "\x80\x99"))
            bytes[i] = '\'';
    }
    return bytes;
}

}  // namespace

// A new folded key is stored with its first spelling and count 1 and gives null, so the caller's
// first occurrence is already counted.
ReferenceWord* ReferenceTally::Item(const QString& key) {
    QString folded = key;
    for (QChar& c : folded)
        c = QChar(foldCase(c.unicode()));
    if (const auto found = byKey_.constFind(folded); found != byKey_.cend())
        return &words_[*found];
    byKey_.insert(folded, words_.size());
    words_.push_back({key, 1});
    return nullptr;
}

CountResult referenceCount(const QByteArray& text, const KnownIndex& known) {
    const QByteArray bytes = plainApostrophes(text);
    ReferenceTally words;
    qint64 highest = 0;
    QString current;
    auto countWord = [&] {
        ReferenceWord* w = words.Item(current);
        // Null means the word was just added; the second lookup fetches it so the highest count
        // sees it.
        if (w)
            w->counter += 1;
        else
            w = words.Item(current);
        highest = std::max(highest, w->counter);
        current.clear();
    };
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Other bytes, such as digits or punctuation, are dropped without ending the word, so
        // "x2y" counts as "xy"; only space, CR and LF end one.
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '\'')
            current += QChar(b);
        else if ((b == ' ' || b == '\r' || b == '\n') && !current.isEmpty())
            countWord();
    }
    if (!current.isEmpty())
        countWord();

    CountResult r;
    // Bucket c joins the words counted c times with ';' in first-seen order, e.g.
    // buckets[2]="cat;" and buckets[1]="in;".
    std::vector<QString> buckets(std::size_t(highest + 1));
    for (const ReferenceWord& w : words) {
        buckets[std::size_t(w.counter)] += w.word + QLatin1Char(';');
        r.total += w.counter;
    }
    for (qint64 c = highest; c >= 0; --c) {
        for (const QString& word : buckets[std::size_t(c)].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int f = KnownIndex::letterOf(word);
            if (f < 0)
                continue;
            bool isKnown = false;
            // The known test compares exact spelling within the word's letter rows.
            for (int row = 0; row < known.count(f) && !isKnown; ++row)
                isKnown = known.word(f, row) == word;
            if (!isKnown)
                r.items << listItemText(word, c);
        }
    }
    // Known and skipped words still count in distinct and total.
    r.distinct = words.Count();
    return r;
}

QByteArray randomText(std::mt19937& rng, const TextRecipe& r) {
    auto pick = [&](std::span<const QByteArray> from) -> const QByteArray& {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    QByteArray text;
    const int n = std::uniform_int_distribution<int>(0, r.maxWords)(rng);
    for (int i = 0; i < n; ++i) {
        QByteArray word = pick(r.vocabulary);
        if (rng() % r.noiseOneIn == 0)
            word.insert(qsizetype(rng() % (word.size() + 1)), pick(r.noise));
        text += word;
        // A joinOneIn of 0 always writes a separator; otherwise about one word in joinOneIn runs
        // into the next.
        if (r.joinOneIn == 0 || rng() % r.joinOneIn != 0)
            text += pick(r.separators);
    }
    if (rng() % 2)
        text += pick(r.vocabulary);  // a last word without a separator
    return text;
}

}  // namespace quill::test
