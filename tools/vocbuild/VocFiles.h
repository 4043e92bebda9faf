#pragma once
// The contents of vocE-R and vocR-E as the builder assembles them: one
// headword after another in the order of the lookup's comparison, each with
// its line or its numbered homonym lines, and what the lookup must answer
// for it.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <vector>

#include "tools/vocbuild/Article.h"
#include "tools/vocbuild/DictdSource.h"

namespace quill::vocbuild {

/// One headword of a dictionary file.
struct VocHeadword {
    QString key;             // as written: small Latin letters, no Tab
    QString form;            // comparison form of the key (NormalizeKey, LowerLatin)
    QStringList lines;       // the file's lines for it, without CR LF
    QString expectedLookup;  // what FindTranslation(form) returns
};

/// A whole dictionary file, headwords in ascending order of their forms.
struct VocFile {
    std::vector<VocHeadword> headwords;

    qsizetype lineCount() const;
    /// The file's bytes: code page 1251, each line ended by CR LF.  Sets
    /// `*unmapped` to the number of characters the code page could not hold
    /// (the builder makes them all mappable, so this is a check).
    QByteArray bytes(int* unmapped) const;
};

/// What the assembly counted, for the builder's report.
struct BuildStats {
    int sourceArticles = 0;
    QMap<QString, int> leftOut;  // reason -> headwords left out
    int sharedKeys = 0;          // articles joined to another of the same key
    int homonymHeadwords = 0;    // headwords written as numbered homonyms
    int beyondFour = 0;          // homonyms V and higher, written in the line of IV
    int droppedCharacters = 0;   // characters with no stand-in in code page 1251
    int russianHeadwords = 0;
};

/// What vocR-E is inverted from: one English article's headword, its size
/// (a long article is a common word) and its Russian equivalents.
struct InversionSource {
    QString english;
    int weight = 0;
    std::vector<Gloss> glosses;
};

/// The Roman numeral of the n-th homonym (1-based) as the file writes it.
QString romanNumeral(int n);

/// The numbered lines of one headword: "key I<Tab>t1", "key II<Tab>t2",
/// "key III<Tab>t3", "key IV<Tab>t4"; the file cannot number a fifth one
/// (its key would swallow the V), so from V on each homonym is added to
/// the line of IV as "; V t5", "; VI t6" ...  A single text makes the one
/// line "key<Tab>t1".
QStringList homonymLines(const QString& key, const QStringList& texts, int* beyondFour = nullptr);

/// The answer of the lookup for those lines: the texts as the table shows
/// them, joined with "; " and a line break.
QString lookupText(const QStringList& lines);

/// vocE-R from the articles: one headword per comparison form (articles
/// whose keys meet there become numbered homonyms of one headword), keys
/// in small letters so that no capital I cuts them short.
VocFile assembleEnglishRussian(const std::vector<DictdArticle>& articles, BuildStats* stats,
                               std::vector<InversionSource>* inversion);

/// vocR-E: each Russian equivalent with up to `limit` English headwords,
/// the most central and most common first.
VocFile assembleRussianEnglish(const std::vector<InversionSource>& inversion, BuildStats* stats, int limit = 10);

}  // namespace quill::vocbuild
