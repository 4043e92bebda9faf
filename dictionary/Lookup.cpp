// FindTranslation: binary search and walk over comparison-form keys, then
// the numbered homonym group or one same-key neighbour.
#include "Normalize.h"
#include "TextCompare.h"
#include "Translation.h"

namespace quill {
namespace {

const QString kJoin = QStringLiteral("; \r\n");

bool isHomonymMark(int mark) { return mark == 86 || mark == 73; }  // V, I

QString trimLeadingSpaces(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

}  // namespace

QString Translation::FindTranslation(const QString& target) {
    LookupFound = false;
    lastJoinedGroup_ = false;
    if (target.isEmpty()) {
        // Nothing is the translation of an empty word (the suffix rules can
        // make one from "s" or "ing"); the empty key read below the table
        // would otherwise match it.
        LookupIndex = -1;
        LookupKey.clear();
        return kNoTranslation;
    }

    // Halve until the index stands still (the interval is empty), however
    // large the table: a fixed number of halvings would stop short in a
    // table of more than a million entries.  Sums in 64 bits, so an index
    // near the top of the range cannot overflow.
    qint64 low = 0;
    qint64 high = VocTop;
    LookupIndex = qint32(high / 2);
    for (;;) {
        LookupKey = NormalizeKey(GetEntryKey(LookupIndex));
        const int c = compareText(target, LookupKey);
        if (c == 0) {
            LookupFound = true;
            break;
        }
        const qint32 before = LookupIndex;
        if (c > 0) {
            low = LookupIndex;
            LookupIndex = qint32((LookupIndex + high) / 2);
        } else {
            high = LookupIndex;
            LookupIndex = qint32((LookupIndex + low) / 2);
        }
        if (LookupIndex == before)
            break;
    }

    if (!LookupFound) {
        // Upward exactly one step; downward while the keys are still greater.
        const int direction = compareText(LookupKey, target) < 0 ? 1 : -1;
        for (;;) {
            LookupIndex += direction;
            LookupKey = NormalizeKey(GetEntryKey(LookupIndex));
            const int c = compareText(LookupKey, target);
            if (c == 0) {
                LookupFound = true;
                break;
            }
            if ((c > 0 ? -1 : 0) != direction)
                break;
        }
    }
    if (!LookupFound)
        return kNoTranslation;

    QString result = GetEntryText(LookupIndex);

    if (IsNumberedEntry(LookupIndex)) {
        // A numbered homonym group: the consecutive numbered lines of one
        // headword, from the one numbered I (its mark is the Tab) on.
        const QString key = GetEntryKey(LookupIndex);
        auto inGroup = [&](qint32 i) { return IsNumberedEntry(i) && textEquals(GetEntryKey(i), key); };
        while (isHomonymMark(GetEntryMark(LookupIndex)) && inGroup(LookupIndex - 1))
            --LookupIndex;
        result = GetEntryText(LookupIndex);
        ++LookupIndex;
        while (inGroup(LookupIndex) && isHomonymMark(GetEntryMark(LookupIndex))) {
            result += kJoin + GetEntryText(LookupIndex);
            ++LookupIndex;
        }
        lastJoinedGroup_ = true;
    } else {
        // One neighbour with the same key, the previous one first.
        const QString key = GetEntryKey(LookupIndex);
        if (inTable(LookupIndex - 1) && textEquals(GetEntryKey(LookupIndex - 1), key))
            result += kJoin + GetEntryText(LookupIndex - 1);
        else if (inTable(LookupIndex + 1) && textEquals(GetEntryKey(LookupIndex + 1), key))
            result += kJoin + GetEntryText(LookupIndex + 1);
    }
    return trimLeadingSpaces(result);
}

}  // namespace quill
