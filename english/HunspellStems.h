#pragma once
// The stems that Hunspell gives for an English word with Debian's English
// dictionary (hunspell-en-us: /usr/share/hunspell/en_US.aff and .dic).
// Where the dictionary or the library's data is missing the object is empty:
// every question answers "nothing known", and the suffix rules alone find
// the dictionary forms.  The library itself is opened with the first
// dictionary read (the program's start does not load it); where it is
// missing, the object is empty too and problem() says so.  Hunspell reads
// its dictionary (some 50,000 words) when it is first asked, so a lookup
// that never needs its stems never pays for them, and keeps it for the rest
// of the run.  hasStem() reads none of it: it asks a Hunspell made over the
// dictionary's few lines of the two words (see HunspellStems.cpp).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

namespace quill {

class HunspellStems {
public:
    /// Opens `affPath` and `dicPath`; the defaults are Debian's en_US files.
    explicit HunspellStems(const QString& affPath = QStringLiteral("/usr/share/hunspell/en_US.aff"),
                           const QString& dicPath = QStringLiteral("/usr/share/hunspell/en_US.dic"));
    /// The same through the library of the name `library` in place of
    /// Hunspell's own (a missing one: problem()).
    HunspellStems(const QString& affPath, const QString& dicPath, const char* library);
    ~HunspellStems();
    HunspellStems(const HunspellStems&) = delete;
    HunspellStems& operator=(const HunspellStems&) = delete;

    /// Whether the dictionary was read (reads it now when not yet).
    bool available() const { return speller() != nullptr; }
    /// Why the dictionary could not be read although it is there, in
    /// Russian: the library is missing.  Empty otherwise.
    const QString& problem() const { return problem_; }
    /// Whether Hunspell accepts the word (in small letters).
    bool knows(const QString& word) const;
    /// The stems of `word` (in small letters) other than the word itself, in
    /// Hunspell's order; empty when it does not know the word.
    QStringList stems(const QString& word) const;
    /// Whether `base` is among stems(word) (both in small letters), without
    /// reading the whole dictionary for it; each answer is kept.
    bool hasStem(const QString& word, const QString& base) const;

    /// The name the dynamic loader knows Hunspell's library by.
    static const char* libraryName();

    /// Hunspell's functions in its library (opened once), and a dictionary
    /// read by it (read once per run).
    struct Library;
    struct Speller;
    /// The dictionary's lines by word, and the answers of hasStem().
    struct Lines;

private:
    Speller* speller() const;
    Lines* lines() const;

    // What Hunspell reads when first asked.
    const Library* library_ = nullptr;
    QByteArray affPath_;
    QByteArray dicPath_;
    mutable std::once_flag read_;
    mutable Speller* speller_ = nullptr;
    mutable std::once_flag indexed_;
    mutable Lines* lines_ = nullptr;
    QString problem_;
};

}  // namespace quill
