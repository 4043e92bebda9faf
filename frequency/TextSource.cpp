/*
 * Decides how a text reaches the counter and the study cards. readBook recognises the file's
 * format and returns no text for plain text; for any other format it extracts the text, passing on
 * the cancel flag and reporting progress as the first 900 of 1000 steps. countText counts a plain
 * file with countFile and extracted bytes with countBytes, mapping that count's progress onto the
 * last 100 steps. studyCardsOfText makes the same choice for study cards.
 */
#include "frequency/TextSource.h"

#include "frequency/PlainText.h"
#include "frequency/StudyCards.h"
#include "texts/BookText.h"

namespace quill {
namespace {

// The share of the progress bar that the extraction takes; the count of the
// extracted text, quick beside it, takes the rest.
constexpr qint64 kSteps = 1000;
// Example: 50 of 100 extracted bytes reports 50 * 900 / 100 = 450 of 1000.
constexpr qint64 kExtractSteps = 900;

}  // namespace

Result<std::optional<QByteArray>> readBook(const QString& hostPath, const QString& shownName,
                                           const CountOptions& options, SystemCalls* calls) {
    const Result<TextFormat> format = recogniseText(hostPath, shownName, calls);
    if (!format)
        return format.outcome();
    // An empty optional tells callers to use their plain-file path.
    if (*format == TextFormat::Plain)
        return std::optional<QByteArray>();
    ExtractOptions extract;
    extract.calls = calls;
    extract.cancel = options.cancel;
    if (options.progress) {
        extract.progress = [&options](qint64 done, qint64 total) {
            // A total of 0 reports 0 rather than dividing by zero.
            options.progress(total > 0 ? done * kExtractSteps / total : 0, kSteps);
        };
    }
    Result<QByteArray> text = extractText(hostPath, shownName, *format, extract);
    if (!text)
        return text.outcome();
    return std::optional<QByteArray>(std::move(text).value());
}

Result<WordRanking> countText(const FileSystem& fs, const QString& windowsPath, const CountOptions& options,
                              const KnownIndex* known) {
    Result<std::optional<QByteArray>> book = readBook(fs.toHost(windowsPath), windowsPath, options, &fs.calls());
    if (!book)
        return book.outcome();
    if (!book->has_value())
        return TextCounter(options).countFile(fs, windowsPath, known);
    CountOptions count = options;
    if (options.progress) {
        count.progress = [&options](qint64 read, qint64 total) {
            // Example: 256 of 1024 bytes counted reports 900 + 256 * 100 / 1024 = 925 of 1000.
            options.progress(kExtractSteps + (total > 0 ? read * (kSteps - kExtractSteps) / total : 0), kSteps);
        };
    }
    Result<WordRanking> counted = TextCounter(count).countBytes(**book, known);
    // Every failure other than cancellation is reported as a lack of memory, naming the file; a
    // cancellation is returned unchanged.
    if (!counted && !counted.cancelled())
        return Outcome::failure(
            QStringLiteral("Недостаточно памяти, чтобы сосчитать слова файла «%1».").arg(windowsPath));
    return counted;
}

Result<std::vector<StudyCard>> studyCardsOfText(const FileSystem& fs, const QString& textPath,
                                                const std::vector<FormGroup>& rows, qint64 total,
                                                Translation& translation, EnglishRules* english) {
    // With no rows or no path, the format is never recognised and the text-file path is used as
    // is.
    if (rows.empty() || textPath.isEmpty())
        return studyCardsOfTextFile(fs, textPath, rows, total, translation, english);
    // Default options carry no cancel flag and no progress callback.
    Result<std::optional<QByteArray>> book = readBook(fs.toHost(textPath), textPath, CountOptions{}, &fs.calls());
    if (!book)
        return Outcome::failure(
            QStringLiteral("Не удалось снова прочитать текст «%1».\n%2").arg(textPath, book.message()));
    if (!book->has_value())
        return studyCardsOfTextFile(fs, textPath, rows, total, translation, english);
    return studyCards(rows, SentenceText::ofFileBytes(std::move(**book)), total, translation, english);
}

}  // namespace quill
