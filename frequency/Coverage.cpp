#include "frequency/Coverage.h"

#include <cmath>

namespace quill {

std::optional<qint64> rowsToReach(int percent, qint64 known, qint64 total, const std::vector<qint64>& counts) {
    // Whole numbers, so 95% of a total is never missed by a rounding.
    const qint64 goal = qint64(percent) * total;
    qint64 reached = known;
    if (100 * reached >= goal)
        return 0;
    for (std::size_t n = 0; n < counts.size(); ++n) {
        reached += counts[n];
        if (100 * reached >= goal)
            return qint64(n + 1);
    }
    return std::nullopt;
}

Coverage coverageOf(qint64 known, qint64 total, const std::vector<qint64>& counts) {
    CoverageTally tally(known, total);
    for (const qint64 n : counts)
        tally.add(n);
    return tally.result();
}

CoverageTally::CoverageTally(qint64 known, qint64 total)
    : known_(known), total_(total), goal95_(95 * total), goal98_(98 * total), reached_(known) {
    // Whole numbers, as rowsToReach has them; the known words alone may do.
    if (100 * reached_ >= goal95_)
        to95_ = 0;
    if (100 * reached_ >= goal98_)
        to98_ = 0;
}

Coverage CoverageTally::result() const {
    Coverage c;
    c.known = known_;
    c.total = total_;
    if (total_ > 0)
        c.share = double(known_) / double(total_);
    c.to95 = to95_;
    c.to98 = to98_;
    return c;
}

std::vector<qint64> rowCounts(const std::vector<FormGroup>& rows) {
    std::vector<qint64> counts;
    counts.reserve(rows.size());
    for (const FormGroup& g : rows)
        counts.push_back(g.count);
    return counts;
}

QString groupedNumber(qint64 n) {
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}

QString wordsNoun(qint64 n) {
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QStringLiteral("слов");
    if (last == 1)
        return QStringLiteral("слово");
    if (last >= 2 && last <= 4)
        return QStringLiteral("слова");
    return QStringLiteral("слов");
}

QString coverageText(const Coverage& c) {
    const QString dash = QStringLiteral("—");
    const QString share =
        c.share ? QString::number(qint64(std::floor(*c.share * 100.0 + 1e-9))) + QLatin1Char('%') : dash;
    const QString to95 = c.to95 ? groupedNumber(*c.to95) + QLatin1Char(' ') + wordsNoun(*c.to95) : dash;
    const QString to98 = c.to98 ? groupedNumber(*c.to98) : dash;
    return QStringLiteral("Знакомо %1 слов текста; до 95%: %2, до 98%: %3").arg(share, to95, to98);
}

}  // namespace quill
