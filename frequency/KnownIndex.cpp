#include "frequency/KnownIndex.h"

#include <cstring>
#include <limits>
#include <new>

#include "platform/Codepage1251.h"

namespace quill {
namespace {

inline unsigned char foldLatin(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 'A' && b <= 'Z' ? b + 32 : b;
}

// FNV-1a over the word's bytes with A-Z folded to a-z (so every spelling of
// a word hashes alike), with a final mix so the low bits that pick the slot
// depend on every byte.
std::size_t hashOf(QByteArrayView word) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : word) {
        h ^= foldLatin(c);
        h *= 0x100000001b3ull;
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return std::size_t(h);
}

// The word's bytes, or nothing when code page 1251 cannot hold all of it.
bool toBytes(const QString& word, QByteArray* out) {
    int unmapped = 0;
    *out = textToCp1251(word, Unmappable::Skip, ' ', &unmapped);
    return unmapped == 0;
}

}  // namespace

int KnownIndex::letterOf(QStringView word) {
    if (word.isEmpty())
        return -1;
    int f = word.front().unicode();
    if (f < 97)
        f += 32;
    return (f >= 'a' && f <= 'z') ? f : -1;
}

int KnownIndex::letterOf(QByteArrayView word) {
    // Bytes from 128 are characters from 128 (Cyrillic and signs) in code
    // page 1251, never a letter a..z.
    if (word.isEmpty())
        return -1;
    int f = static_cast<unsigned char>(word.front());
    if (f < 97)
        f += 32;
    return (f >= 'a' && f <= 'z') ? f : -1;
}

QByteArrayView KnownIndex::at(Offset offset) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData()) + offset;
    std::size_t length = 0;
    int shift = 0;
    for (;; shift += 7) {
        const unsigned char b = *p++;
        length |= std::size_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            break;
    }
    return QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(length));
}

int KnownIndex::count(int letter) const {
    if (letter < 'a' || letter > 'z')
        return 0;
    return int(rows_[std::size_t(letter - 'a')].size());
}

QByteArrayView KnownIndex::wordBytes(int letter, int row) const {
    if (letter < 'a' || letter > 'z' || row < 0 || row >= count(letter))
        return {};
    return at(rows_[std::size_t(letter - 'a')][std::size_t(row)]);
}

bool KnownIndex::isFirstCopy(int letter, int row) const {
    if (letter < 'a' || letter > 'z' || row < 0 || row >= count(letter))
        return false;
    // The table keeps the offset of the first copy stored.
    const Offset offset = rows_[std::size_t(letter - 'a')][std::size_t(row)];
    const QByteArrayView w = at(offset);
    return table_[slotOf(w, hashOf(w))] == offset + 1;
}

QString KnownIndex::word(int letter, int row) const {
    return cp1251ToText(wordBytes(letter, row));
}

void KnownIndex::clear(int rowBound) {
    bytes_ = QByteArray();
    for (std::vector<Offset>& r : rows_)
        std::vector<Offset>().swap(r);
    std::vector<Offset>().swap(table_);
    distinct_ = 0;
    rowBound_ = rowBound;
}

void KnownIndex::reserve(std::size_t words, std::size_t bytes) {
    bytes_.reserve(qsizetype(bytes_.size() + bytes + words));
    std::size_t capacity = table_.empty() ? 64 : table_.size();
    while ((distinct_ + words) * 4 > capacity * 3)
        capacity *= 2;
    if (capacity != table_.size())
        rehash(capacity);
}

std::size_t KnownIndex::slotOf(QByteArrayView word, std::size_t hash) const {
    // The slot that holds `word`, or the empty slot where it would go.
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Offset o = table_[i];
        if (o == 0 || at(o - 1) == word)
            return i;
    }
}

void KnownIndex::rehash(std::size_t capacity) {
    std::vector<Offset> old(capacity, 0);
    old.swap(table_);
    const std::size_t mask = capacity - 1;
    for (Offset o : old) {
        if (o == 0)
            continue;
        std::size_t i = hashOf(at(o - 1)) & mask;
        while (table_[i] != 0)
            i = (i + 1) & mask;
        table_[i] = o;
    }
}

bool KnownIndex::add(const QString& word) {
    QByteArray bytes;
    return toBytes(word, &bytes) && add(QByteArrayView(bytes));
}

bool KnownIndex::add(QByteArrayView word) {
    const int f = letterOf(word);
    if (f < 0)
        return false;
    // Offsets are 32-bit (slots hold offset + 1): a buffer beyond that is
    // more than any known file this program writes and is refused as memory.
    const std::size_t offset = std::size_t(bytes_.size());
    if (offset + std::size_t(word.size()) + 10 >= std::numeric_limits<Offset>::max())
        throw std::bad_alloc();
    if ((distinct_ + 1) * 4 > table_.size() * 3)
        rehash(table_.empty() ? 64 : table_.size() * 2);
    std::vector<Offset>& rows = rows_[std::size_t(f - 'a')];
    if (rows.size() == rows.capacity())
        rows.reserve(rows.empty() ? 16 : rows.size() * 2);
    // The length, then the bytes.
    for (std::size_t n = std::size_t(word.size());; n >>= 7) {
        bytes_.append(char((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
        if (n <= 0x7F)
            break;
    }
    bytes_.append(word.data(), word.size());
    const std::size_t slot = slotOf(word, hashOf(word));
    if (table_[slot] == 0) {
        table_[slot] = Offset(offset + 1);
        ++distinct_;
    }
    const int k = int(rows.size());
    rows.push_back(Offset(offset));
    // Keep one free row beyond the fullest letter.
    while (k + 2 > rowBound_)
        rowBound_ += 100;
    return true;
}

bool KnownIndex::contains(const QString& word) const {
    QByteArray bytes;
    return toBytes(word, &bytes) && contains(QByteArrayView(bytes));
}

bool KnownIndex::contains(QByteArrayView word) const {
    if (table_.empty() || letterOf(word) < 0)
        return false;
    return table_[slotOf(word, hashOf(word))] != 0;
}

bool KnownIndex::containsAnyCase(QByteArrayView word) const {
    if (table_.empty() || letterOf(word) < 0)
        return false;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = hashOf(word) & mask;; i = (i + 1) & mask) {
        const Offset o = table_[i];
        if (o == 0)
            return false;
        const QByteArrayView stored = at(o - 1);
        if (stored.size() != word.size())
            continue;
        bool same = true;
        for (qsizetype k = 0; k < word.size() && same; ++k)
            same = foldLatin(stored[k]) == foldLatin(word[k]);
        if (same)
            return true;
    }
}

}  // namespace quill
