#pragma once
// Books, documents, web pages and subtitles turned into plain text.
//
// Data flow:
//   a file (host path)
//     -> recogniseText (TextFormat.h): by content, never by the name alone:
//        "%PDF-", a zip archive with an EPUB/ODT "mimetype" entry, a DOCX
//        part list or an .fb2 inside, the root element of XML (FictionBook,
//        html), the shape of HTML, SRT and WebVTT
//     -> one reader per format (Readers.h), streamed where the format lets
//        it: zip entries are inflated a block at a time (ZipArchive.h) into
//        libxml2's push parsers (Markup.h); PDF pages one by one (poppler)
//     -> TextSink.h: UTF-8 text, white space as single spaces, a blank line
//        after every paragraph, heading, list item and subtitle cue, a line
//        break for <br>; entities and non-breaking spaces decoded
//   -> the extracted text, or a Russian message naming the file and the
//      reason (damaged, encrypted, too large when unpacked, entity bombs,
//      too deep, a PDF without text).
//
// A plain text file is not touched here: the caller counts its bytes as it
// always did.  Limits (TextLimits) bound the memory beside the extracted text
// and the work a hostile file can cause; the cancel flag is checked between
// blocks, pages and documents.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

#include "platform/SystemCalls.h"
#include "texts/TextFormat.h"

namespace quill {

/// Bounds on what one extraction may unpack and build.
struct TextLimits {
    /// Uncompressed bytes of one zip entry.
    qint64 maxEntryBytes = qint64(256) << 20;
    /// Uncompressed bytes of all entries read from one archive.
    qint64 maxArchiveBytes = qint64(1) << 30;
    /// Uncompressed to compressed, checked once an entry passes kRatioFrom.
    qint64 maxRatio = 200;
    static constexpr qint64 kRatioFrom = qint64(1) << 20;
    /// The extracted text (UTF-8 bytes).
    qint64 maxTextBytes = qint64(512) << 20;
    /// Nesting of elements in one XML or HTML document.
    int maxDepth = 256;
};

struct ExtractOptions {
    TextLimits limits;
    /// Checked between blocks, documents and pages; once true the
    /// extraction stops with ExtractStatus::Cancelled.  May be set from any
    /// thread.
    const std::atomic<bool>* cancel = nullptr;
    /// Called on the calling thread as the work goes on: `done` of `total`
    /// steps (bytes, documents or pages, whatever the format counts in).
    std::function<void(qint64 done, qint64 total)> progress;
    /// The calls the readers that stream a file themselves (markup and
    /// subtitles) read it through; the disk's when null.  Containers and PDF
    /// are opened by their libraries.
    SystemCalls* calls = nullptr;
};

enum class ExtractStatus { Done, Cancelled, Failed };

/// Extracts the text of the book at `hostPath`, whose format `format`
/// (recogniseText) is not TextFormat::Plain: UTF-8 text with paragraphs
/// ended by a blank line.  A failure with a Russian message naming
/// `shownName`, or Outcome::cancellation() once the cancel flag is set.
Result<QByteArray> extractText(const QString& hostPath, const QString& shownName, TextFormat format,
                               const ExtractOptions& options);

/// The same on bytes in memory (the fuzz harnesses, the tests of hostile
/// files).  Containers and PDF go through a temporary file.
Result<QByteArray> extractTextFromBytes(const QByteArray& bytes, const QString& shownName, TextFormat format,
                                        const ExtractOptions& options);

}  // namespace quill
