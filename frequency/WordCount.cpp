#include "WordCount.h"

#include "Codepage1251.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {
namespace {

enum ByteClass : unsigned char { kSkip = 0, kWordChar = 1, kSeparator = 2 };

constexpr std::array<unsigned char, 256> makeClasses() {
    std::array<unsigned char, 256> t{};
    for (int b = 'A'; b <= 'Z'; ++b)
        t[std::size_t(b)] = kWordChar;
    for (int b = 'a'; b <= 'z'; ++b)
        t[std::size_t(b)] = kWordChar;
    t['\''] = kWordChar;
    t[' '] = kSeparator;
    t['\r'] = kSeparator;
    t['\n'] = kSeparator;
    return t;
}
constexpr std::array<unsigned char, 256> kClasses = makeClasses();

// Every word byte is a letter or the apostrophe (0x27, which already has bit
// 0x20 set), so OR-ing 0x20 folds A-Z onto a-z and changes nothing else; eight
// bytes fold at once the same way.
constexpr unsigned char fold(unsigned char b) { return b | 0x20; }
constexpr quint64 kFold8 = 0x2020202020202020ull;

// Up to eight bytes, folded, in the low bytes of a number (the rest 0).  When
// eight bytes can be read before `limit`, one load does it.
inline quint64 foldedChunk(const char* s, qsizetype n, const char* limit) {
    quint64 x = 0;
    if (limit - s >= 8) {
        std::memcpy(&x, s, 8);
        if (n < 8)
            x &= (quint64(1) << (8 * n)) - 1;
    } else {
        for (qsizetype i = 0; i < n; ++i)
            x |= quint64(static_cast<unsigned char>(s[i])) << (8 * i);
    }
    return x | (kFold8 >> (8 * (8 - n)));
}

inline bool isWordChar(char c) { return kClasses[static_cast<unsigned char>(c)] == kWordChar; }

#if defined(__SSE2__)
// Bit i set when byte i of the 16 at `p` is a word character.
inline unsigned wordCharMask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Folded letters are 'a'..'z'; every other byte lands outside that range
    // (bytes from 0x80 stay at 0x80 or above).
    const __m128i t = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(25)), t);
    const __m128i apostrophe = _mm_cmpeq_epi8(v, _mm_set1_epi8('\''));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(letter, apostrophe)));
}
#endif

// The first word character at or after `p`, or `end`.
inline const char* nextWordChar(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        if (const unsigned m = wordCharMask(p))
            return p + __builtin_ctz(m);
    }
#endif
    while (p != end && !isWordChar(*p))
        ++p;
    return p;
}

// The first byte after the run of word characters that starts at `p`.
inline const char* endOfWord(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        if (const unsigned m = ~wordCharMask(p) & 0xFFFFu)
            return p + __builtin_ctz(m);
    }
#endif
    while (p != end && isWordChar(*p))
        ++p;
    return p;
}

inline bool hasSeparator(const char* p, const char* end) {
    for (; p != end; ++p) {
        if (kClasses[static_cast<unsigned char>(*p)] == kSeparator)
            return true;
    }
    return false;
}

// The distinct words of one text in order of first occurrence, each with its
// spelling at that occurrence and its count: the get-or-add counting of
// wordCountCollection, keyed on case-folded bytes in an open-addressing
// table.  Memory grows with the distinct words only.
class WordTally {
public:
    // What a lookup reads: 16 bytes per word, so the records of a typical
    // text stay in the cache beside the slot table.
    struct Counter {
        // A word of up to eight bytes is its own key: its folded bytes, the
        // rest 0 (word bytes are never 0 and below 0x80, so the top bit is
        // clear).  A longer word is keyed by its hash with the top bit set
        // and is compared with its spelling as well.
        quint64 key = 0;
        qint64 count = 0;
    };
    // Where the spelling lies; read for longer words and at the end.
    struct Spelling {
        qsizetype at = 0;
        qsizetype length = 0;
    };

    WordTally() { slots_.resize(std::size_t(1) << bits_); }

    /// Counts the word of `length` bytes at `word`; bytes up to `limit` may
    /// be read past its end.
    Q_ALWAYS_INLINE void count(const char* word, qsizetype length, const char* limit) {
        const bool isShort = length <= 8;
        const quint64 key = isShort ? foldedChunk(word, length, limit) : hashOf(word, length) | kLongKey;
        std::size_t s = slotOf(key);
        for (;;) {
            const quint32 id = slots_[s];
            if (id == 0)
                break;
            Counter& c = counters_[id - 1];
            if (c.key == key && (isShort || sameSpelling(id - 1, word, length))) {
                ++c.count;
                return;
            }
            s = (s + 1) & mask();
        }
        counters_.push_back({key, 1});
        spellings_.push_back({qsizetype(arena_.size()), length});
        arena_.append(word, std::size_t(length));
        slots_[s] = quint32(counters_.size());
        if (counters_.size() * 2 > slots_.size())
            grow();
    }

    /// The distinct words, in order of first occurrence.
    std::size_t size() const { return counters_.size(); }
    qint64 countOf(std::size_t i) const { return counters_[i].count; }
    QString wordOf(std::size_t i) const {
        return QString::fromLatin1(arena_.data() + spellings_[i].at, spellings_[i].length);
    }

private:
    static constexpr quint64 kLongKey = quint64(1) << 63;

    // Hash of a word longer than eight bytes: eight bytes at a time, the
    // last eight overlapping the ones before, so nothing beyond it is read.
    static quint64 hashOf(const char* s, qsizetype n) {
        quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
        auto mix = [&h](const char* at) {
            quint64 x;
            std::memcpy(&x, at, 8);
            h = (h ^ (x | kFold8)) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        };
        for (qsizetype i = 0; i + 8 < n; i += 8)
            mix(s + i);
        mix(s + n - 8);
        return h;
    }

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t slotOf(quint64 key) const {
        const quint64 h = (key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h >> (64 - bits_));
    }

    // Compares two words longer than eight bytes, letter case ignored.
    static bool sameFolded(const char* a, const char* b, qsizetype n) {
        auto differ = [](const char* x, const char* y) {
            quint64 u, v;
            std::memcpy(&u, x, 8);
            std::memcpy(&v, y, 8);
            return (u | kFold8) != (v | kFold8);
        };
        for (qsizetype i = 0; i + 8 < n; i += 8) {
            if (differ(a + i, b + i))
                return false;
        }
        return !differ(a + n - 8, b + n - 8);
    }

    bool sameSpelling(std::size_t i, const char* word, qsizetype length) const {
        return spellings_[i].length == length && sameFolded(arena_.data() + spellings_[i].at, word, length);
    }

    void grow() {
        slots_.assign(std::size_t(1) << ++bits_, 0);
        for (std::size_t i = 0; i < counters_.size(); ++i) {
            std::size_t s = slotOf(counters_[i].key);
            while (slots_[s] != 0)
                s = (s + 1) & mask();
            slots_[s] = quint32(i + 1);
        }
    }

    int bits_ = 12;
    std::vector<quint32> slots_;  // word index + 1; 0 is an empty slot
    std::vector<Counter> counters_;
    std::vector<Spelling> spellings_;
    std::string arena_;
};

}  // namespace

QString listItemText(const QString& word, qint64 count) {
    qint64 sum = 0;
    for (QChar c : word)
        sum += 256 - c.unicode();
    const qint64 width = sum / 200;
    // A word wider than the column gets no filler rather than dropping out.
    const qint64 filler = std::max<qint64>(0, 30 - width);
    QString text;
    text.reserve(word.size() + filler + 21);
    text += word;
    text += QString(filler, QLatin1Char(' '));
    text += QLatin1Char('\t');
    text += QString::number(count);
    return text;
}

QString itemWord(const QString& itemText) {
    const qsizetype space = itemText.indexOf(QLatin1Char(' '));
    const qsizetype tab = itemText.indexOf(QLatin1Char('\t'));
    if (space >= 0 && (tab < 0 || space < tab))
        return itemText.left(space);
    if (tab >= 0)
        return itemText.left(tab);
    return itemText;
}

qint64 itemCount(const QString& itemText) {
    qsizetype i = itemText.lastIndexOf(QLatin1Char('\t'));
    if (i < 0)
        return 0;
    ++i;
    while (i < itemText.size() && itemText.at(i) == QLatin1Char(' '))
        ++i;
    qint64 n = 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    for (; i < itemText.size(); ++i) {
        const char16_t c = itemText.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        const int digit = c - u'0';
        if (n > (kMax - digit) / 10)
            return kMax;
        n = n * 10 + digit;
    }
    return n;
}

int sharePercent(qint64 count, qint64 total) {
    if (total <= 0 || count < 0)
        return 0;
    // count * 100 / total in two steps, so the product cannot overflow for
    // any count up to total.
    // Exact in 128 bits: count * 100 and twice the remainder stay far below
    // 2^128 for any 64-bit count and total.
    __extension__ typedef unsigned __int128 Wide;
    const Wide product = Wide(quint64(count)) * 100u;
    const Wide t = Wide(quint64(total));
    Wide q = product / t;
    const Wide r = product % t;
    if (2 * r > t || (2 * r == t && q % 2 != 0))
        ++q;
    return q > Wide(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(q);
}

QString wordCount::knownPath() const { return FileSystem::join(fs_.userFolder(), QStringLiteral("known")); }

CountResult wordCount::countBytes(QByteArrayView bytes) {
    TotalWords = 0;
    WordTally tally;

    // The text is walked run by run: a run of word characters, then the gap
    // of other bytes up to the next run.  A gap with a space, CR or LF ends
    // the word; one without (a hyphen, a digit, a Tab, ...) joins the runs on
    // both sides.  A word made of one run is counted where it stands; the
    // runs of a joined word are gathered in `pieces` first.
    std::string pieces;
    qint64 total = 0;

    const char* const end = bytes.data() + bytes.size();
    const char* run = nextWordChar(bytes.data(), end);
    while (run != end) {
        const char* runEnd = endOfWord(run, end);
        const char* next = nextWordChar(runEnd, end);
        // The last word of a text that does not end with a separator counts
        // too.
        const bool ends = next == end || hasSeparator(runEnd, next);
        if (pieces.empty() && ends) {
            tally.count(run, runEnd - run, end);
            ++total;
        } else {
            pieces.append(run, std::size_t(runEnd - run));
            if (ends) {
                tally.count(pieces.data(), qsizetype(pieces.size()), pieces.data());
                ++total;
                pieces.clear();
            }
        }
        run = next;
    }

    // Count descending, ties in order of first occurrence: the order that a
    // bucket sort by count gives, with memory bound to the distinct words
    // rather than to the highest count.
    std::vector<quint32> order(tally.size());
    std::iota(order.begin(), order.end(), quint32(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](quint32 a, quint32 b) { return tally.countOf(a) > tally.countOf(b); });

    CountResult result;
    result.items.reserve(qsizetype(order.size()));
    result.firstSeen.reserve(qsizetype(order.size()));
    for (quint32 i : order) {
        const QString word = tally.wordOf(i);
        // A word with no letter (a leading apostrophe) has no row in the
        // known index and stays out of the list.
        if (KnownIndex::letterOf(word) < 0)
            continue;
        if (Known.contains(word)) {
            result.knownWords += tally.countOf(i);
            continue;
        }
        result.items.append(listItemText(word, tally.countOf(i)));
        result.firstSeen.append(qint32(i));
    }
    result.total = total;
    result.distinct = qint32(tally.size());
    TotalWords = total;
    return result;
}

bool wordCount::CountWords(const QString& windowsPath, CountResult* out, QString* error) {
    TotalWords = 0;
    QByteArray bytes;
    if (!fs_.readFile(windowsPath, &bytes, error))
        return false;
    *out = countBytes(bytes);
    return true;
}

void wordCount::loadKnownBytes(QByteArrayView bytes) {
    Known.clear(100);
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype stop = bytes.indexOf(' ', start);
        if (stop < 0)
            stop = bytes.size();
        // Empty pieces (leading or doubled spaces) and words that do not
        // begin with a letter are skipped by add().
        if (stop > start)
            Known.add(cp1251ToText(bytes.sliced(start, stop - start)));
        start = stop + 1;
    }
}

bool wordCount::LoadKnownWords(QString* error) {
    Known.clear(100);
    const QString path = knownPath();
    QString why;
    if (!fs_.fileExists(path)) {
        BinaryFile file(fs_);
        if (!file.open(path, &why)) {
            if (error)
                *error = QStringLiteral("Не удалось создать файл известных слов.\n%1").arg(why);
            return false;
        }
        return true;
    }
    QByteArray bytes;
    if (!fs_.readFile(path, &bytes, &why)) {
        if (error)
            *error = QStringLiteral("Не удалось прочитать файл известных слов.\n%1").arg(why);
        return false;
    }
    try {
        loadKnownBytes(bytes);
    } catch (const std::bad_alloc&) {
        // The program goes on without the known words.
        Known.clear(100);
        if (error)
            *error = QStringLiteral("Недостаточно памяти, чтобы загрузить файл известных слов «%1».").arg(path);
        return false;
    }
    return true;
}

bool wordCount::MarkKnown(const QStringList& words, QString* error) {
    Known.growRowBound(100);
    const QString path = knownPath();
    QString why;
    const bool existed = fs_.fileExists(path);
    QByteArray text;
    const bool readOk = !existed || fs_.readFile(path, &text, &why);

    int added = 0;
    for (const QString& word : words) {
        if (!Known.add(word))
            continue;
        // Never glue a new word onto a last word that lacks its space.
        if (!text.isEmpty() && !text.endsWith(' '))
            text += ' ';
        text += textToCp1251(word);
        text += ' ';
        ++added;
    }

    if (!readOk) {
        // Writing now would drop the words already in the file.
        if (error)
            *error = QStringLiteral("Не удалось прочитать файл известных слов, пометки не сохранены.\n%1").arg(why);
        return false;
    }
    if (existed && added == 0)
        return true;
    if (!fs_.replaceFile(path, text, &why)) {
        if (error)
            *error = QStringLiteral("Не удалось сохранить файл известных слов.\n%1").arg(why);
        return false;
    }
    return true;
}

bool wordCount::ResetKnown(QString* error) {
    const QString path = knownPath();
    QString why;
    // A file that is already gone counts as deleted.
    if (fs_.fileExists(path) && !fs_.deleteFile(path, false, &why)) {
        if (error)
            *error = QStringLiteral("Не удалось удалить файл известных слов.\n%1").arg(why);
        return false;
    }
    Known.clear(1);
    return true;
}

}  // namespace quill
