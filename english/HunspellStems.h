#pragma once
// The stems that Hunspell gives for an English word with Debian's English
// dictionary (hunspell-en-us: /usr/share/hunspell/en_US.aff and .dic).
// Where the dictionary or the library's data is missing the object is empty:
// every question answers "nothing known", and the suffix rules alone find
// the dictionary forms.

#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace quill {

class HunspellStems {
public:
    /// Opens `affPath` and `dicPath`; the defaults are Debian's en_US files.
    explicit HunspellStems(const QString& affPath = QStringLiteral("/usr/share/hunspell/en_US.aff"),
                           const QString& dicPath = QStringLiteral("/usr/share/hunspell/en_US.dic"));
    ~HunspellStems();
    HunspellStems(const HunspellStems&) = delete;
    HunspellStems& operator=(const HunspellStems&) = delete;

    /// Whether the dictionary was read.
    bool available() const { return bool(speller_); }
    /// Whether Hunspell accepts the word (in small letters).
    bool knows(const QString& word) const;
    /// The stems of `word` (in small letters) other than the word itself, in
    /// Hunspell's order; empty when it does not know the word.
    QStringList stems(const QString& word) const;

private:
    std::unique_ptr<Hunspell> speller_;
};

}  // namespace quill
