#pragma once
// Coverage: how much of a text the reader already knows, and how many of the
// listed words, taken from the top, lift that to the shares that reading
// research gives for reading with help (95%) and reading freely (98%).
//
//   K (known running words) = the counts of the known words the list leaves
//   out (CountResult::knownWords); coverage = K / TotalWords;
//   to_P = the smallest n such that K plus the counts of the first n listed
//   rows reaches P% of TotalWords.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "frequency/WordForms.h"

namespace quill {

struct Coverage {
    qint64 known = 0;  // K
    qint64 total = 0;  // TotalWords
    /// K / total; empty for an empty text.
    std::optional<double> share;
    /// Rows needed for 95% and 98%; empty where even the whole list falls
    /// short (words without a letter are counted but never listed).  Both are
    /// 0 for an empty text.
    std::optional<qint64> to95;
    std::optional<qint64> to98;
};

/// The smallest n such that 100 * (known + counts[0] + ... + counts[n-1]) is
/// at least percent * total, computed in whole numbers; empty when no n does.
std::optional<qint64> rowsToReach(int percent, qint64 known, qint64 total, const std::vector<qint64>& counts);

/// The coverage of a list whose rows have `counts`, in list order.
Coverage coverageOf(qint64 known, qint64 total, const std::vector<qint64>& counts);

/// The coverage of a list read row by row, for a list written out as it is
/// read and never held whole: coverageOf without the counts' array.
class CoverageTally {
public:
    CoverageTally(qint64 known, qint64 total);
    /// The next row's count.
    void add(qint64 count) {
        reached_ += count;
        ++rows_;
        if (!to95_ && 100 * reached_ >= goal95_)
            to95_ = rows_;
        if (!to98_ && 100 * reached_ >= goal98_)
            to98_ = rows_;
    }
    Coverage result() const;

private:
    qint64 known_, total_, goal95_, goal98_, reached_;
    qint64 rows_ = 0;
    std::optional<qint64> to95_, to98_;
};

/// The counts of the rows, in order.
std::vector<qint64> rowCounts(const std::vector<FormGroup>& rows);

/// The coverage line of the word list: "Знакомо 62% слов текста; до 95%:
/// 340 слов, до 98%: 1 200", "—" where a share cannot be reached.  The share
/// is the whole percent not above it, so 94.6% never reads as 95%.
QString coverageText(const Coverage& coverage);

/// A number with its thousands apart: "1 200" (a space that never breaks).
QString groupedNumber(qint64 n);

/// "слово", "слова" or "слов" as Russian counts `n` of them.
QString wordsNoun(qint64 n);

}  // namespace quill
