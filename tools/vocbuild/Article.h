#pragma once
// One article of the source dictionary (Mueller's English-Russian dictionary
// in dictd form) as a structure, and the two things the builder makes of it:
// the one-line translation of each numbered homonym for vocE-R, and the
// Russian equivalents with their rank for vocR-E.
//
// An article is the headword on its first line, then indented lines:
//   _I, _II ...            a numbered homonym (a blank line stands for a
//                          lost number in a few articles)
//   1. _n.  2. _v.         a part of speech of the homonym
//   1) 2)                  a sense;  а) б)  a sub-sense
//   [...] _разг. _n.       transcription and labels at the head of each part
// Anything else continues the item above it.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace quill::vocbuild {

/// The text with every character that code page 1251 cannot hold turned into
/// a readable stand-in: the phonetic letters of transcriptions into Latin
/// letters (æ ae, ʃ sh, θ th, ŋ ng ...), the stress marks into ' and ,.
/// A character with no stand-in is left out and counted in `*dropped`.
QString toCodePage(QStringView text, int* dropped = nullptr);

struct Sense {
    int number = 0;  // as the source numbers it ("3)")
    QString text;
    QStringList subsenses;  // each with its letter: "а) ..."
};

/// One part of speech of a homonym ("1. _n."), or the unnumbered body of a
/// homonym that has no such parts (number 0).
struct Section {
    int number = 0;
    QString intro;  // labels, transcription, and a translation when it has no senses
    std::vector<Sense> senses;
};

struct Homonym {
    QString intro;  // what stands before the first section or sense
    std::vector<Section> sections;

    bool isEmpty() const;
};

struct Article {
    QString headword;  // as the article writes it, capitals kept
    std::vector<Homonym> homonyms;
};

/// Parses one article whose characters are already in code page 1251
/// (`toCodePage`).  Empty homonyms are left out.
Article parseArticle(const QString& text);

/// The homonym as one line, with the whole text of the source in its order:
/// part-of-speech marks as "n", "v", "a", "adv" ... at the head of each part
/// (with the transcription right after the first one, so that a noun's line
/// starts "n " and a numbered part's mark stands within its first characters,
/// as the suffix rules look for it), part and sense numbers as the source
/// gives them, labels without their underscore.
QString renderHomonym(const Homonym& homonym);

/// A Russian equivalent found in a homonym, and how central it is to it:
/// 0 the first translation of a part of speech, 1 the first sense or the
/// first translation of an early sense, 2 an early sense or a later sense's
/// first translation, 3 the rest.
struct Gloss {
    QString russian;  // lower case
    int tier = 3;
};

/// The plain Russian translations of the homonym's senses (examples,
/// remarks in brackets, labels and phrases longer than three words left
/// out), in article order; one word may occur more than once.
std::vector<Gloss> russianGlosses(const Homonym& homonym);

}  // namespace quill::vocbuild
