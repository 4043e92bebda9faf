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

void fillCompletionList(const VocCore& table, Text16View prefix, const Lookup16& from, CompletionSink& sink,
                        LookupState16& state) {
    if (sink.selStart() <= 0)
        return;
    sink.clearItems();
    state.key = table.completionWalk(prefix, from, sink);
}

Text16 VocCore::completionWalk(Text16View prefix, const Lookup16& from, CompletionSink& sink) const {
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

    sink.addItem(key, -1);

    position += direction;
    Text16 previous = key;
    entryKeyInto(position, key);
    Text16 normal = key;  // reused for every key of the walk
    normalizeKey16(normal);
    int items = 1;
    const bool goingUp = direction == 1;
    while (compareText16(Text16View(normal).substr(0, n), prefix) == 0 && items < kMaxItems && position < VocTop) {
        if (!textEquals16(key, previous)) {
            sink.addItem(key, goingUp ? items : 0);
            ++items;
            if (!sink.entryEquals(prefix))
                return key;
        }
        previous.swap(key);
        position += direction;
        entryKeyInto(position, key);
        normal.assign(key);
        normalizeKey16(normal);
    }
    return key;
}

}  // namespace quill
