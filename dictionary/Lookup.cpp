// The lookup: binary search and walk over comparison-form keys, then the
// numbered homonym group or one same-key neighbour.
#include "dictionary/VocCore.h"

namespace quill {
namespace {

constexpr std::u16string_view kJoin = u"; \r\n";

bool isHomonymMark(int mark) {
    return mark == 86 || mark == 73;
}  // V, I

// The comparison form of entry `index`'s key into `out`.
void keyForm(const VocCore& t, std::int32_t index, Text16& out) {
    t.entryKeyInto(index, out);
    normalizeKey16(out);
}

}  // namespace

VocCore::Located VocCore::locate(Text16View target) const {
    Located r;
    // Halve until the index stands still (the interval is empty), however
    // large the table: a fixed number of halvings would stop short in a
    // table of more than a million entries.  Sums in 64 bits, so an index
    // near the top of the range cannot overflow.
    std::int64_t low = 0;
    std::int64_t high = VocTop;
    r.index = std::int32_t(high / 2);
    int c = 0;
    for (;;) {
        c = compareWithKey(target, r.index);
        if (c == 0) {
            r.found = true;
            break;
        }
        const std::int32_t before = r.index;
        if (c > 0) {
            low = r.index;
            r.index = std::int32_t((r.index + high) / 2);
        } else {
            high = r.index;
            r.index = std::int32_t((r.index + low) / 2);
        }
        if (r.index == before)
            break;
    }

    if (!r.found) {
        // Upward exactly one step; downward while the keys are still greater
        // (the key against the target is the opposite of the target against
        // the key).
        const int direction = c > 0 ? 1 : -1;
        for (;;) {
            r.index += direction;
            const int k = -compareWithKey(target, r.index);
            if (k == 0) {
                r.found = true;
                break;
            }
            if ((k > 0 ? -1 : 0) != direction)
                break;
        }
    }
    return r;
}

LookupResult VocCore::search(Text16View target) const {
    LookupResult r;
    r.text = kNoTranslation;
    if (target.empty()) {
        // Nothing is the translation of an empty word (the suffix rules can
        // make one from "s" or "ing"); the empty key read below the table
        // would otherwise match it.
        r.index = -1;
        r.lastEntry = -1;
        return r;
    }
    const Located at = locate(target);
    r.index = at.index;
    r.found = at.found;
    // The key read last, in comparison form.
    keyForm(*this, r.index, r.key);
    r.lastEntry = r.index;
    if (!r.found)
        return r;

    Text16 result = entryText(r.index);

    if (isNumberedEntry(r.index)) {
        // A numbered homonym group: the consecutive numbered lines of one
        // headword, from the one numbered I (its mark is the Tab) on.
        const Text16 key = entryKey(r.index);
        Text16 other;
        auto inGroup = [&](std::int32_t i) {
            if (!isNumberedEntry(i))
                return false;
            entryKeyInto(i, other);
            return textEquals16(other, key);
        };
        while (isHomonymMark(entryMark(r.index)) && inGroup(r.index - 1))
            --r.index;
        result = entryText(r.index);
        ++r.index;
        while (inGroup(r.index) && isHomonymMark(entryMark(r.index))) {
            result += kJoin;
            result += entryText(r.index);
            ++r.index;
        }
        // The index stands on the entry after the group; its last entry is
        // where the completion walk goes on from.
        r.lastEntry = r.index - 1;
    } else {
        // One neighbour with the same key, the previous one first.
        const Text16 key = entryKey(r.index);
        if (inTable(r.index - 1) && textEquals16(entryKey(r.index - 1), key)) {
            result += kJoin;
            result += entryText(r.index - 1);
        } else if (inTable(r.index + 1) && textEquals16(entryKey(r.index + 1), key)) {
            result += kJoin;
            result += entryText(r.index + 1);
        }
    }
    const std::size_t lead = result.find_first_not_of(u' ');
    r.text = lead == Text16::npos ? Text16() : result.substr(lead);
    return r;
}

LookupResult lookUp(const VocCore& table, Text16View target, LookupState& state) {
    LookupResult r = table.search(target);
    state.LookupIndex = r.index;
    state.LookupKey = r.key;
    state.LookupFound = r.found;
    return r;
}

}  // namespace quill
