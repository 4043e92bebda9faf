/*
 * Holds the known words and the last count's word total, and hands both to the counting and
 * known-word routines together with the file system it was built with: countBytes runs a
 * TextCounter over the bytes against Known, records the ranking's total in TotalWords and turns
 * the ranking into a CountResult via resultOf.
 */
#include "frequency/WordCount.h"

#include "frequency/KnownWords.h"

namespace quill {

QString wordCount::knownPath() const {
    return knownWordsPath(fs_);
}

CountResult wordCount::resultOf(const WordRanking& ranking) {
    CountResult result;
    result.items.reserve(ranking.size());
    result.firstSeen.reserve(ranking.size());
    // Items and firstSeen are filled by the same index, so entry i of each describes the same
    // ranked word.
    for (qsizetype i = 0; i < ranking.size(); ++i) {
        result.items.append(ranking.itemText(i));
        result.firstSeen.append(qint32(ranking.firstSeen(i)));
    }
    result.knownWords = ranking.knownWords();
    result.total = ranking.total();
    result.distinct = qint32(ranking.distinct());
    return result;
}

CountResult wordCount::countBytes(QByteArrayView bytes, bool english) {
    TotalWords = 0;
    CountOptions options;
    options.english = english;
    // Bytes in memory fail only when memory runs out: then nothing is listed.
    Result<WordRanking> counted = TextCounter(options).countBytes(bytes, &Known);
    // A failed count yields an empty ranking, so TotalWords becomes 0.
    const WordRanking ranking = counted ? std::move(counted).value() : WordRanking();
    TotalWords = ranking.total();
    return resultOf(ranking);
}

Outcome wordCount::LoadKnownWords() {
    return loadKnownWords(fs_, Known);
}

void wordCount::loadKnownBytes(QByteArrayView bytes) {
    // Qualified so it calls the free function; unqualified, the member of the same name would hide
    // it.
    quill::loadKnownBytes(Known, bytes);
}

Outcome wordCount::MarkKnown(const QStringList& words) {
    return markKnownWords(fs_, Known, words);
}

Outcome wordCount::AddKnownOnce(const QStringList& words, int* added) {
    return addKnownWordsOnce(fs_, Known, words, added);
}

Outcome wordCount::ResetKnown() {
    return resetKnownWords(fs_, Known);
}

}  // namespace quill
