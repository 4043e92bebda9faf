#include "platform/NaturalOrder.h"

#include <algorithm>

namespace quill {
namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

int naturalCompare(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    int zerosTie = 0;  // the first difference in leading zeros, for equal numbers
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Two numbers: without their leading zeros, the longer is the
            // larger; of equal length, the first differing digit decides.
            qsizetype ai = i, bj = j;
            while (ai < a.size() && a[ai] == QLatin1Char('0'))
                ++ai;
            while (bj < b.size() && b[bj] == QLatin1Char('0'))
                ++bj;
            qsizetype ae = ai, be = bj;
            while (ae < a.size() && isDigit(a[ae]))
                ++ae;
            while (be < b.size() && isDigit(b[be]))
                ++be;
            if (ae - ai != be - bj)
                return ae - ai < be - bj ? -1 : 1;
            for (qsizetype k = 0; k < ae - ai; ++k) {
                if (a[ai + k] != b[bj + k])
                    return a[ai + k] < b[bj + k] ? -1 : 1;
            }
            if (zerosTie == 0 && ai - i != bj - j)
                zerosTie = ai - i < bj - j ? -1 : 1;
            i = ae;
            j = be;
            continue;
        }
        const char32_t ca = QChar::toCaseFolded(a[i].unicode());
        const char32_t cb = QChar::toCaseFolded(b[j].unicode());
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;  // the shorter name first
    if (zerosTie != 0)
        return zerosTie;
    return a.compare(b, Qt::CaseSensitive) < 0 ? -1 : (a == b ? 0 : 1);
}

void sortNaturally(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& x, const QString& y) { return naturalCompare(x, y) < 0; });
}

}  // namespace quill
