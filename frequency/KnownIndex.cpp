#include "frequency/KnownIndex.h"

namespace quill {

int KnownIndex::letterOf(QStringView word) {
    if (word.isEmpty())
        return -1;
    int f = word.front().unicode();
    if (f < 97)
        f += 32;
    return (f >= 'a' && f <= 'z') ? f : -1;
}

int KnownIndex::count(int letter) const {
    if (letter < 'a' || letter > 'z')
        return 0;
    return int(letters_[std::size_t(letter - 'a')].rows.size());
}

QString KnownIndex::word(int letter, int row) const {
    if (letter < 'a' || letter > 'z' || row < 0)
        return QString();
    return letters_[std::size_t(letter - 'a')].rows.value(row);
}

void KnownIndex::clear(int rowBound) {
    for (Letter& l : letters_) {
        l.rows.clear();
        l.set.clear();
    }
    rowBound_ = rowBound;
}

bool KnownIndex::add(const QString& word) {
    const int f = letterOf(word);
    if (f < 0)
        return false;
    Letter& l = letters_[std::size_t(f - 'a')];
    const int k = int(l.rows.size());
    l.rows.append(word);
    l.set.insert(word);
    // Keep one free row beyond the fullest letter.
    while (k + 2 > rowBound_)
        rowBound_ += 100;
    return true;
}

bool KnownIndex::contains(const QString& word) const {
    const int f = letterOf(word);
    return f >= 0 && letters_[std::size_t(f - 'a')].set.contains(word);
}

}  // namespace quill
