#pragma once
// vocbuild: makes the program's dictionaries vocE-R and vocR-E from Debian's
// mueller7-dict.
//
//   mueller7.index + mueller7.dict.dz   (DictdSource: index, gunzip, UTF-8)
//     -> Article: each article parsed into homonyms, parts of speech and
//        senses; transcriptions into code page 1251 stand-ins
//     -> VocFiles: vocE-R, one headword per comparison form, homonyms as
//        "word I", "word II" ... lines, each homonym one readable line;
//        vocR-E by inverting the Russian translations, best equivalents first
//     -> both sorted by the lookup's own comparison, written to temporary
//        files, loaded back through the program's loader and every headword
//        looked up (both files alone and together); only then renamed into
//        place.  Any failure leaves the old files untouched.

#include <QString>

#include "platform/Outcome.h"
#include "tools/vocbuild/VocFiles.h"

namespace quill::vocbuild {

struct BuildResult {
    BuildStats stats;
    qsizetype englishHeadwords = 0;
    qsizetype englishLines = 0;
    qsizetype russianHeadwords = 0;
    qsizetype englishBytes = 0;
    qsizetype russianBytes = 0;
    qint64 milliseconds = 0;

    /// The report printed by the builder (Russian).
    QString report() const;
};

/// Checks the files `englishName` and `russianName` (plain names) in the host
/// folder `folder` through the program's loader: each alone and both in the
/// order the program loads them must hold exactly the lines of `english` /
/// `russian` in non-decreasing key order, and FindTranslation must answer
/// each headword's form with its expected text.  A failure with a Russian
/// message naming the first fault.
Outcome verifyFiles(const QString& folder, const QString& englishName, const VocFile& english,
                    const QString& russianName, const VocFile& russian);

/// Builds vocE-R and vocR-E from `sourceFolder`/mueller7.* into the host
/// folder `outFolder` (created when missing).  A failure with a Russian
/// message when the source is missing or damaged, the folder cannot be
/// written, or the written files fail the check; nothing in `outFolder` is
/// replaced then.
Result<BuildResult> buildDictionaries(const QString& sourceFolder, const QString& outFolder);

}  // namespace quill::vocbuild
