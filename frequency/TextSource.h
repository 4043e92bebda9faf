#pragma once
// Where the counter and the study cards get a text: a plain text file as its
// bytes, exactly as before; a book, document, web page or subtitle file
// (texts/BookText.h) as the UTF-8 text its reader extracts, paragraphs and
// cues ended by a blank line.  The extracted text goes through the very
// counting a file's bytes go through (TextCounter with the caller's
// CountOptions), so every option of the count applies to books alike.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "dictionary/Translation.h"
#include "english/EnglishRules.h"
#include "frequency/StudyCards.h"
#include "frequency/TextCount.h"
#include "frequency/WordForms.h"
#include "platform/FileSystem.h"
#include "platform/Outcome.h"

namespace quill {

/// Extracts the text of the file at `hostPath` when its content is that of
/// a book; no text when it is a plain text file (nothing read).  A failure
/// with a Russian message naming `shownName`, or a cancellation.  The cancel
/// flag and the progress of `options` serve the extraction.  The file is
/// read through `calls` where its reader reads it itself (the disk's when null).
Result<std::optional<QByteArray>> readBook(const QString& hostPath, const QString& shownName,
                                           const CountOptions& options, SystemCalls* calls = nullptr);

/// Counts the text file or book at `windowsPath`: a plain text file with
/// TextCounter::countFile as it always was; a book extracted first (the
/// progress runs through the extraction, then the count) and its text
/// counted with TextCounter::countBytes and the same options.
Result<WordRanking> countText(const FileSystem& fs, const QString& windowsPath, const CountOptions& options,
                              const KnownIndex* known);

/// The study cards of `rows` for the text file or book at `textPath`
/// (studyCardsOfTextFile of StudyCards.h for a text file); the file is
/// written from them with writeStudyCardsFile.
Result<std::vector<StudyCard>> studyCardsOfText(const FileSystem& fs, const QString& textPath,
                                                const std::vector<FormGroup>& rows, qint64 total,
                                                Translation& translation, EnglishRules* english = nullptr);

}  // namespace quill
