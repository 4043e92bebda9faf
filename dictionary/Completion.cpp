// FillCompletionList: the headwords that begin with the typed word, walked
// from where the lookup of that word ended.
#include "Normalize.h"
#include "TextCompare.h"
#include "Translation.h"

namespace quill {
namespace {

constexpr int kMaxItems = 500;

QString trimTrailingSpaces(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

}  // namespace

void Translation::FillCompletionList(const QString& prefix, CompletionView& view) {
    if (view.selStart() <= 0)
        return;
    view.clearItems();
    LookupKey = trimTrailingSpaces(LookupKey);
    // After a homonym group the lookup already stands on the entry after the
    // group; start on the group's last entry so that the walk's first step
    // reaches that entry instead of skipping it.
    qint32 position = lastJoinedGroup_ ? LookupIndex - 1 : LookupIndex;
    const qsizetype n = prefix.size();
    // One typed character gives an empty list; so does none (no first
    // character to walk by).
    if (n <= 1)
        return;
    const qsizetype m = LookupKey.size();
    const QChar first = prefix.at(0);
    int direction = 1;

    if (!LookupFound) {
        if (compareHeads(LookupKey, n, prefix, m) > 0)
            direction = -1;
        while (compareText(QStringView(LookupKey).left(n), prefix) != 0) {
            position += direction;
            LookupKey = GetEntryKey(position);
            if (LookupKey.isEmpty())
                return;
            const QChar c = LookupKey.at(0);
            if (foldCase(c.unicode()) != foldCase(first.unicode()) && c != QChar(0x2018) && c != QLatin1Char('-'))
                return;
        }
    }

    view.addItem(LookupKey);

    position += direction;
    QString previous = LookupKey;
    LookupKey = GetEntryKey(position);
    QString normal;  // reused for every key of the walk
    NormalizeKeyInto(LookupKey, &normal);
    int items = 1;
    const bool goingUp = direction == 1;
    while (compareText(QStringView(normal).left(n), prefix) == 0 && items < kMaxItems && position < VocTop) {
        if (!textEquals(LookupKey, previous)) {
            view.addItem(LookupKey, goingUp ? items : 0);
            ++items;
            if (!textEquals(view.entryText(), prefix))
                return;
        }
        previous = std::move(LookupKey);
        position += direction;
        LookupKey = GetEntryKey(position);
        NormalizeKeyInto(LookupKey, &normal);
    }
}

}  // namespace quill
