#include "app/LookupWord.h"

#include <QRegularExpression>

namespace quill {
namespace {

// A selected page of text is looked at up to here: the word a user means is
// at its start, and each piece costs a dictionary lookup.
constexpr qsizetype kMaxChars = 4096;
constexpr int kMaxPieces = 64;

bool isWordChar(QChar c) {
    return c.isLetterOrNumber();
}

}  // namespace

QString trimmedWord(QStringView piece) {
    qsizetype from = 0, to = piece.size();
    while (from < to && !isWordChar(piece[from]))
        ++from;
    while (to > from && !isWordChar(piece[to - 1]))
        --to;
    return piece.sliced(from, to - from).toString();
}

QString lookupWordOf(const QString& text, const std::function<bool(const QString&)>& hasTranslation) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList pieces = QStringView(text).left(kMaxChars).toString().split(space, Qt::SkipEmptyParts);
    QStringList words;
    for (const QString& piece : pieces) {
        if (words.size() >= kMaxPieces)
            break;
        if (QString word = trimmedWord(piece); !word.isEmpty())
            words.append(std::move(word));
    }
    if (words.size() > 1 && hasTranslation) {
        for (const QString& word : words)
            if (hasTranslation(word))
                return word;
    }
    return words.isEmpty() ? QString() : words.first();
}

}  // namespace quill
