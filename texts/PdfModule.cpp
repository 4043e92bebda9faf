// PDF through poppler (poppler-qt6): the same text engine as pdftotext, so
// the text comes in reading order, one page at a time.  Built as a module
// of its own (lib/quillmere/quillmere-pdf.so) that the companion loads on
// its first PDF, since poppler brings Qt's GUI library, OpenGL and NSS with
// it; the program, which has Qt's GUI anyway, holds it linked in.
// PdfLoader.cpp finds it.
#include <poppler-qt6.h>

#include <QRectF>
#include <QRegularExpression>
#include <mutex>

#include "texts/Readers.h"

namespace quill {
namespace {

void quiet(const QString&, const QVariant&) {}

}  // namespace

ReaderOutcome readPdfPages(const QString& hostPath, const ExtractOptions& options, TextSink& sink);

}  // namespace quill

extern "C" __attribute__((visibility("default"))) void quillmereReadPdf(const QString& hostPath,
                                                                        const quill::ExtractOptions& options,
                                                                        quill::TextSink& sink,
                                                                        quill::ReaderOutcome* outcome) {
    *outcome = quill::readPdfPages(hostPath, options, sink);
}

namespace quill {

ReaderOutcome readPdfPages(const QString& hostPath, const ExtractOptions& options, TextSink& sink) {
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction(quiet, QVariant()); });
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(hostPath);
    if (!document)
        return ReaderOutcome::failed(QStringLiteral("файл PDF повреждён"));
    if (document->isLocked())
        return ReaderOutcome::failed(QStringLiteral("файл PDF зашифрован паролем"));
    const int pages = document->numPages();
    if (pages <= 0)
        return ReaderOutcome::failed(QStringLiteral("файл PDF повреждён: в нём нет страниц"));
    for (int i = 0; i < pages; ++i) {
        if (options.cancel && options.cancel->load(std::memory_order_relaxed))
            return ReaderOutcome::cancelled();
        std::unique_ptr<Poppler::Page> page(document->page(i));
        if (page) {
            // A word broken at a line's end by a hyphen is one word again
            // (the count drops hyphens in any case: "well-known" is
            // "wellknown").
            QString pageText = page->text(QRectF());
            static const QRegularExpression broken(QStringLiteral("(\\p{L})-\\n(\\p{L})"));
            pageText.replace(broken, QStringLiteral("\\1\\2"));
            const QByteArray text = pageText.toUtf8();
            sink.preformatted(text.constData(), text.size());
            sink.lineBreak();
        }
        if (sink.overflowed())
            break;
        if (options.progress)
            options.progress(i + 1, pages);
    }
    return {};
}

}  // namespace quill
