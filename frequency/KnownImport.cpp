#include "frequency/KnownImport.h"

#include <QSet>

#include "frequency/PlainText.h"

namespace quill {
namespace {

bool isLatin(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isPieceSeparator(QChar c) {
    return c == u' ' || c == u',' || c == u'\t' || c == u'\r' || c == u'\n';
}

void addPiece(QStringView piece, WordList* list) {
    if (piece.isEmpty())
        return;
    if (knownFileCanHold(piece))
        list->words.append(piece.toString());
    else
        ++list->skipped;
}

}  // namespace

bool knownFileCanHold(QStringView word) {
    if (word.isEmpty() || !isLatin(word.front().unicode()))
        return false;
    for (QChar c : word) {
        if (!isLatin(c.unicode()) && c != u'\'')
            return false;
    }
    return true;
}

WordList parseWordList(QByteArrayView bytes) {
    const QString text = decodePlainText(bytes);
    WordList list;

    const QList<QStringView> lines = QStringView(text).split(u'\n');
    int filled = 0;
    int withTab = 0;
    for (QStringView line : lines) {
        if (!line.trimmed().isEmpty()) {
            ++filled;
            withTab += line.contains(u'\t') ? 1 : 0;
        }
    }
    list.tabSeparated = withTab >= 2 && 2 * withTab > filled;

    if (list.tabSeparated) {
        for (QStringView line : lines) {
            const qsizetype tab = line.indexOf(u'\t');
            QStringView field = tab < 0 ? line : line.first(tab);
            while (!field.isEmpty() && isPieceSeparator(field.front()))
                field = field.sliced(1);
            while (!field.isEmpty() && isPieceSeparator(field.back()))
                field.chop(1);
            addPiece(field, &list);
        }
        return list;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isPieceSeparator(text.at(i))) {
            addPiece(QStringView(text).sliced(start, i - start), &list);
            start = i + 1;
        }
    }
    return list;
}

Outcome importKnownWords(wordCount& counter, QByteArrayView bytes, ImportOutcome* outcome) {
    const WordList list = parseWordList(bytes);
    ImportOutcome r;
    r.skipped = list.skipped;
    QStringList fresh;
    QSet<QString> seen;
    for (const QString& word : list.words) {
        // The known test compares letter case exactly, and so does this.
        if (counter.Known.contains(word) || seen.contains(word)) {
            ++r.alreadyKnown;
            continue;
        }
        seen.insert(word);
        fresh.append(word);
    }
    *outcome = r;
    if (fresh.isEmpty())
        return {};
    // Checked again under the file's lock: a word another writer added since
    // the known words were loaded counts as known, not written twice.  An
    // import that fails leaves the index as it was, so trying again adds them all.
    int added = 0;
    const Outcome written = counter.AddKnownOnce(fresh, &added);
    // A failed import reports what it meant to add.
    r.added = written ? added : int(fresh.size());
    r.alreadyKnown += int(fresh.size()) - r.added;
    *outcome = r;
    return written;
}

QString importMessage(const ImportOutcome& o) {
    QString text = QStringLiteral("Добавлено известных слов: %1.").arg(o.added);
    if (o.alreadyKnown > 0)
        text += QStringLiteral("\nУже были известны: %1.").arg(o.alreadyKnown);
    if (o.skipped > 0)
        text += QStringLiteral("\nПропущено (не из латинских букв): %1.").arg(o.skipped);
    return text;
}

}  // namespace quill
