// FillCompletionList: the headwords that begin with the typed word, walked
// from where the lookup of that word ended.
#include "dictionary/Normalize.h"
#include "dictionary/Translation.h"
#include "platform/TextCompare.h"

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

void Translation::FillCompletionList(const QString& prefix, const LookupResult& from, CompletionView& view) {
    if (view.selStart() <= 0)
        return;
    view.clearItems();
    LookupKey = completionWalk(prefix, from, view);
}

QString Translation::completionWalk(const QString& prefix, const LookupResult& from, CompletionView& view) const {
    QString key = trimTrailingSpaces(from.key);
    // After a homonym group the lookup's index stands on the entry after the
    // group; the walk starts on the group's last entry so that its first
    // step reaches that entry instead of skipping it.
    qint32 position = from.lastEntry;
    const qsizetype n = prefix.size();
    // One typed character gives an empty list; so does none (no first
    // character to walk by).
    if (n <= 1)
        return key;
    const qsizetype m = key.size();
    const QChar first = prefix.at(0);
    int direction = 1;

    if (!from.found) {
        if (compareHeads(key, n, prefix, m) > 0)
            direction = -1;
        while (compareText(QStringView(key).left(n), prefix) != 0) {
            position += direction;
            key = GetEntryKey(position);
            if (key.isEmpty())
                return key;
            const QChar c = key.at(0);
            if (foldCase(c.unicode()) != foldCase(first.unicode()) && c != QChar(0x2018) && c != QLatin1Char('-'))
                return key;
        }
    }

    view.addItem(key);

    position += direction;
    QString previous = key;
    key = GetEntryKey(position);
    QString normal;  // reused for every key of the walk
    NormalizeKeyInto(key, &normal);
    int items = 1;
    const bool goingUp = direction == 1;
    while (compareText(QStringView(normal).left(n), prefix) == 0 && items < kMaxItems && position < VocTop) {
        if (!textEquals(key, previous)) {
            view.addItem(key, goingUp ? items : 0);
            ++items;
            if (!textEquals(view.entryText(), prefix))
                return key;
        }
        previous = std::move(key);
        position += direction;
        key = GetEntryKey(position);
        NormalizeKeyInto(key, &normal);
    }
    return key;
}

}  // namespace quill
