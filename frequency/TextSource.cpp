#include "frequency/TextSource.h"

#include "frequency/PlainText.h"
#include "frequency/StudyCards.h"
#include "texts/BookText.h"

namespace quill {
namespace {

// The share of the progress bar that the extraction takes; the count of the
// extracted text, quick beside it, takes the rest.
constexpr qint64 kSteps = 1000;
constexpr qint64 kExtractSteps = 900;

}  // namespace

BookRead readBook(const QString& hostPath, const QString& shownName, const CountOptions& options, QByteArray* text,
                  QString* error, SystemCalls* calls) {
    QString recogniseError;
    const TextFormat format = recogniseText(hostPath, shownName, &recogniseError, calls);
    if (!recogniseError.isEmpty()) {
        *error = recogniseError;
        return BookRead::Failed;
    }
    if (format == TextFormat::Plain)
        return BookRead::Plain;
    ExtractOptions extract;
    extract.calls = calls;
    extract.cancel = options.cancel;
    if (options.progress) {
        extract.progress = [&options](qint64 done, qint64 total) {
            options.progress(total > 0 ? done * kExtractSteps / total : 0, kSteps);
        };
    }
    switch (extractText(hostPath, shownName, format, extract, text, error)) {
        case ExtractStatus::Done:
            return BookRead::Done;
        case ExtractStatus::Cancelled:
            return BookRead::Cancelled;
        case ExtractStatus::Failed:
            break;
    }
    return BookRead::Failed;
}

CountStatus countText(const FileSystem& fs, const QString& windowsPath, const CountOptions& options,
                      const KnownIndex* known, WordRanking* out, QString* error) {
    QByteArray text;
    QString message;
    switch (readBook(fs.toHost(windowsPath), windowsPath, options, &text, &message, &fs.calls())) {
        case BookRead::Plain:
            return TextCounter(options).countFile(fs, windowsPath, known, out, error);
        case BookRead::Cancelled:
            return CountStatus::Cancelled;
        case BookRead::Failed:
            if (error)
                *error = message;
            return CountStatus::Failed;
        case BookRead::Done:
            break;
    }
    CountOptions count = options;
    if (options.progress) {
        count.progress = [&options](qint64 read, qint64 total) {
            options.progress(kExtractSteps + (total > 0 ? read * (kSteps - kExtractSteps) / total : 0), kSteps);
        };
    }
    const CountStatus status = TextCounter(count).countBytes(text, known, out);
    if (status == CountStatus::Failed && error)
        *error = QStringLiteral("Недостаточно памяти, чтобы сосчитать слова файла «%1».").arg(windowsPath);
    return status;
}

Result<std::vector<StudyCard>> studyCardsOfText(const FileSystem& fs, const QString& textPath,
                                                const std::vector<FormGroup>& rows, qint64 total,
                                                Translation& translation, EnglishRules* english) {
    if (rows.empty() || textPath.isEmpty())
        return studyCardsOfTextFile(fs, textPath, rows, total, translation, english);
    QByteArray bytes;
    QString error;
    switch (readBook(fs.toHost(textPath), textPath, CountOptions{}, &bytes, &error, &fs.calls())) {
        case BookRead::Plain:
            return studyCardsOfTextFile(fs, textPath, rows, total, translation, english);
        case BookRead::Done:
            break;
        case BookRead::Cancelled:
        case BookRead::Failed:
            return Outcome::failure(QStringLiteral("Не удалось снова прочитать текст «%1».\n%2").arg(textPath, error));
    }
    return studyCards(rows, SentenceText::ofFileBytes(std::move(bytes)), total, translation, english);
}

}  // namespace quill
