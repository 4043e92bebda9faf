// FindTranslation: binary search and walk over comparison-form keys, then
// the numbered homonym group or one same-key neighbour.
#include "dictionary/Normalize.h"
#include "dictionary/Translation.h"
#include "platform/TextCompare.h"

namespace quill {
namespace {

const QString kJoin = QStringLiteral("; \r\n");

bool isHomonymMark(int mark) {
    return mark == 86 || mark == 73;
}  // V, I

QString trimLeadingSpaces(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

}  // namespace

LookupResult Translation::search(const QString& target) const {
    LookupResult r;
    r.text = kNoTranslation;
    if (target.isEmpty()) {
        // Nothing is the translation of an empty word (the suffix rules can
        // make one from "s" or "ing"); the empty key read below the table
        // would otherwise match it.
        r.index = -1;
        r.lastEntry = -1;
        return r;
    }

    // Halve until the index stands still (the interval is empty), however
    // large the table: a fixed number of halvings would stop short in a
    // table of more than a million entries.  Sums in 64 bits, so an index
    // near the top of the range cannot overflow.
    qint64 low = 0;
    qint64 high = VocTop;
    r.index = qint32(high / 2);
    for (;;) {
        r.key = NormalizeKey(GetEntryKey(r.index));
        const int c = compareText(target, r.key);
        if (c == 0) {
            r.found = true;
            break;
        }
        const qint32 before = r.index;
        if (c > 0) {
            low = r.index;
            r.index = qint32((r.index + high) / 2);
        } else {
            high = r.index;
            r.index = qint32((r.index + low) / 2);
        }
        if (r.index == before)
            break;
    }

    if (!r.found) {
        // Upward exactly one step; downward while the keys are still greater.
        const int direction = compareText(r.key, target) < 0 ? 1 : -1;
        for (;;) {
            r.index += direction;
            r.key = NormalizeKey(GetEntryKey(r.index));
            const int c = compareText(r.key, target);
            if (c == 0) {
                r.found = true;
                break;
            }
            if ((c > 0 ? -1 : 0) != direction)
                break;
        }
    }
    r.lastEntry = r.index;
    if (!r.found)
        return r;

    QString result = GetEntryText(r.index);

    if (IsNumberedEntry(r.index)) {
        // A numbered homonym group: the consecutive numbered lines of one
        // headword, from the one numbered I (its mark is the Tab) on.
        const QString key = GetEntryKey(r.index);
        auto inGroup = [&](qint32 i) { return IsNumberedEntry(i) && textEquals(GetEntryKey(i), key); };
        while (isHomonymMark(GetEntryMark(r.index)) && inGroup(r.index - 1))
            --r.index;
        result = GetEntryText(r.index);
        ++r.index;
        while (inGroup(r.index) && isHomonymMark(GetEntryMark(r.index))) {
            result += kJoin + GetEntryText(r.index);
            ++r.index;
        }
        // The index stands on the entry after the group; its last entry is
        // where the completion walk goes on from.
        r.lastEntry = r.index - 1;
    } else {
        // One neighbour with the same key, the previous one first.
        const QString key = GetEntryKey(r.index);
        if (inTable(r.index - 1) && textEquals(GetEntryKey(r.index - 1), key))
            result += kJoin + GetEntryText(r.index - 1);
        else if (inTable(r.index + 1) && textEquals(GetEntryKey(r.index + 1), key))
            result += kJoin + GetEntryText(r.index + 1);
    }
    r.text = trimLeadingSpaces(result);
    return r;
}

LookupResult Translation::lookUp(const QString& target) {
    LookupResult r = search(target);
    LookupIndex = r.index;
    LookupKey = r.key;
    LookupFound = r.found;
    return r;
}

QString Translation::FindTranslation(const QString& target) {
    return lookUp(target).text;
}

}  // namespace quill
