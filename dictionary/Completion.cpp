// The completion list: the headwords that begin with the typed word, walked
// from where the lookup of that word ended.
#include "dictionary/VocCore.h"

namespace quill {
namespace {

constexpr int kMaxItems = 500;

void trimTrailingSpaces(Text16& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    s.resize(n);
}

}  // namespace

Completions completionList(const VocCore& table, Text16View prefix, const LookupResult& from, const EntryBox& entry,
                           LookupState& state) {
    Completions out;
    if (entry.caret <= 0)
        return out;
    out.replaced = true;
    state.LookupKey = table.completionWalk(prefix, from, textEquals16(entry.text, prefix), out.items);
    return out;
}

void Headwords::reverseFrom(std::size_t start) {
    if (size() - start < 2)
        return;
    const std::size_t first = start == 0 ? 0 : ends_[start - 1];
    Text16 reversed;
    reversed.reserve(chars_.size() - first);
    std::vector<std::size_t> ends;
    ends.reserve(size() - start);
    for (std::size_t i = size(); i-- > start;) {
        reversed.append((*this)[i]);
        ends.push_back(first + reversed.size());
    }
    chars_.replace(first, Text16::npos, reversed);
    ends_.resize(start);
    ends_.insert(ends_.end(), ends.begin(), ends.end());
}

Text16 VocCore::completionWalk(Text16View prefix, const LookupResult& from, bool entryIsPrefix,
                               Headwords& items) const {
    Text16 key = from.key;
    trimTrailingSpaces(key);
    // After a homonym group the lookup's index stands on the entry after the
    // group; the walk starts on the group's last entry so that its first
    // step reaches that entry instead of skipping it.
    std::int32_t position = from.lastEntry;
    const std::size_t n = prefix.size();
    // One typed character gives an empty list; so does none (no first
    // character to walk by).
    if (n <= 1)
        return key;
    const std::size_t m = key.size();
    const char16_t first = prefix[0];
    int direction = 1;

    if (!from.found) {
        if (compareHeads16(key, n, prefix, m) > 0)
            direction = -1;
        while (compareText16(Text16View(key).substr(0, n), prefix) != 0) {
            position += direction;
            entryKeyInto(position, key);
            if (key.empty())
                return key;
            const char16_t c = key[0];
            if (foldCase(c) != foldCase(first) && c != 0x2018 && c != u'-')
                return key;
        }
    }

    // Going down, each item goes before the ones found so far; the list is
    // put in ascending order once the walk ends.
    const std::size_t start = items.size();
    items.push_back(key);

    position += direction;
    Text16 previous = key;
    entryKeyInto(position, key);
    Text16 normal = key;  // reused for every key of the walk
    normalizeKey16(normal);
    int count = 1;
    while (compareText16(Text16View(normal).substr(0, n), prefix) == 0 && count < kMaxItems && position < VocTop) {
        if (!textEquals16(key, previous)) {
            items.push_back(key);
            ++count;
            if (!entryIsPrefix)
                break;
        }
        previous.swap(key);
        position += direction;
        entryKeyInto(position, key);
        normal.assign(key);
        normalizeKey16(normal);
    }
    if (direction < 0)
        items.reverseFrom(start);
    return key;
}

}  // namespace quill
