/*
 * A keyed, ordered collection of word counters. entries_ owns each counter and keeps insertion
 * order. byKey_ maps each non-empty case-folded key to the same counter. Lookups by key or by
 * 1-based position that miss add a new entry with count 1 and return nullptr. removeAt keeps the
 * two structures in step.
 */
#include "wordCounter.h"

#include "TextCompare.h"

#include <stdexcept>

namespace quill {

// Each UTF-16 unit is folded on its own through foldCase, so keys that differ only in letter case
// share one entry.
QString wordCountCollection::foldKey(const QString& key) {
    QString folded = key;
    for (QChar& c : folded)
        c = QChar(foldCase(c.unicode()));
    return folded;
}

wordCounter* wordCountCollection::Add(const QString& word, qint64 counter, const QString& sKey) {
    const QString key = foldKey(sKey);
    // Empty keys are never indexed, so any number of entries may lack a key. A duplicate folded
    // key throws before anything is stored.
    if (!key.isEmpty() && byKey_.contains(key))
        throw std::invalid_argument("wordCountCollection::Add: this key is already associated with an element");
    auto item = std::make_unique<wordCounter>();
    item->word = word;
    item->counter = counter;
    wordCounter* added = item.get();
    // byKey_ holds only the raw pointer, which stays valid until removeAt erases this entry.
    entries_.push_back({std::move(item), key});
    if (!key.isEmpty())
        byKey_.insert(key, added);
    return added;
}

wordCounter* wordCountCollection::Item(const QString& key) {
    if (!key.isEmpty()) {
        if (wordCounter* found = byKey_.value(foldKey(key)))
            return found;
    }
    // A miss stores the key as the word with count 1, yet still returns nullptr.
    Add(key, 1, key);
    return nullptr;
}

wordCounter* wordCountCollection::Item(int position) {
    // Positions are 1-based: position 1 is entries_[0].
    if (position >= 1 && position <= Count())
        return entries_[std::size_t(position - 1)].item.get();
    // An out-of-range position, e.g. 0, adds an entry whose word and key are "0".
    const QString key = QString::number(position);
    Add(key, 1, key);
    return nullptr;
}

void wordCountCollection::removeAt(std::size_t index) {
    if (!entries_[index].key.isEmpty())
        byKey_.remove(entries_[index].key);
    entries_.erase(entries_.begin() + std::ptrdiff_t(index));
}

void wordCountCollection::Remove(const QString& key) {
    const QString folded = foldKey(key);
    const wordCounter* item = folded.isEmpty() ? nullptr : byKey_.value(folded);
    if (!item)
        throw std::out_of_range("wordCountCollection::Remove: no element with this key");
    // The map gives only the pointer, so the entry's position is found by a linear scan.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].item.get() == item) {
            removeAt(i);
            return;
        }
    }
}

void wordCountCollection::Remove(int position) {
    if (position < 1 || position > Count())
        throw std::out_of_range("wordCountCollection::Remove: position out of range");
    removeAt(std::size_t(position - 1));
}

}  // namespace quill
