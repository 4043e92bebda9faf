#include "WordCount.h"

#include "Codepage1251.h"
#include "TextCount.h"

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

CountResult wordCount::resultOf(const WordRanking& ranking) {
    CountResult result;
    result.items.reserve(ranking.size());
    result.firstSeen.reserve(ranking.size());
    for (qsizetype i = 0; i < ranking.size(); ++i) {
        result.items.append(ranking.itemText(i));
        result.firstSeen.append(qint32(ranking.firstSeen(i)));
    }
    result.knownWords = ranking.knownWords();
    result.total = ranking.total();
    result.distinct = qint32(ranking.distinct());
    return result;
}

CountResult wordCount::countBytes(QByteArrayView bytes) {
    TotalWords = 0;
    WordRanking ranking;
    TextCounter(CountOptions{}).countBytes(bytes, &Known, &ranking);
    TotalWords = ranking.total();
    return resultOf(ranking);
}

CountStatus wordCount::countFile(const QString& windowsPath, const CountOptions& options, WordRanking* out,
                                 QString* error) {
    TotalWords = 0;
    const CountStatus status = TextCounter(options).countFile(fs_, windowsPath, &Known, out, error);
    if (status == CountStatus::Done)
        TotalWords = out->total();
    return status;
}

bool wordCount::CountWords(const QString& windowsPath, CountResult* out, QString* error) {
    WordRanking ranking;
    if (countFile(windowsPath, CountOptions{}, &ranking, error) != CountStatus::Done)
        return false;
    *out = resultOf(ranking);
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
    if (!fs_.fileExists(path)) {
        BinaryFile file(fs_);
        if (Outcome opened = file.open(path); !opened) {
            if (error)
                *error = QStringLiteral("Не удалось создать файл известных слов.\n%1").arg(opened.message());
            return false;
        }
        return true;
    }
    const Result<QByteArray> bytes = fs_.readFile(path);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("Не удалось прочитать файл известных слов.\n%1").arg(bytes.message());
        return false;
    }
    try {
        loadKnownBytes(*bytes);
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
    Result<QByteArray> read = existed ? fs_.readFile(path) : Result<QByteArray>(QByteArray());
    const bool readOk = read.ok();
    QByteArray text = readOk ? std::move(read).value() : QByteArray();
    if (!readOk)
        why = read.message();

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
    if (Outcome written = fs_.replaceFile(path, text); !written) {
        why = written.message();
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
    if (Outcome deleted = fs_.fileExists(path) ? fs_.deleteFile(path, false) : Outcome(); !deleted) {
        why = deleted.message();
        if (error)
            *error = QStringLiteral("Не удалось удалить файл известных слов.\n%1").arg(why);
        return false;
    }
    Known.clear(1);
    return true;
}

}  // namespace quill
