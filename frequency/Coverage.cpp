#include "frequency/Coverage.h"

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
    Coverage c;
    c.known = known;
    c.total = total;
    if (total > 0)
        c.share = double(known) / double(total);
    c.to95 = rowsToReach(95, known, total, counts);
    c.to98 = rowsToReach(98, known, total, counts);
    return c;
}

std::vector<qint64> rowCounts(const std::vector<FormGroup>& rows) {
    std::vector<qint64> counts;
    counts.reserve(rows.size());
    for (const FormGroup& g : rows)
        counts.push_back(g.count);
    return counts;
}

}  // namespace quill
