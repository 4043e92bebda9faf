#pragma once
// The readers behind extractText (BookText.cpp), one per format family.

#include <QByteArray>
#include <QString>

#include "texts/BookText.h"
#include "texts/TextSink.h"

namespace quill {

/// What a reader gives back: Done with the sink filled, or Cancelled, or
/// Failed with a reason (Russian, lower case, no file name).
struct ReaderOutcome {
    ExtractStatus status = ExtractStatus::Done;
    QString reason;
    static ReaderOutcome failed(const QString& why) { return {ExtractStatus::Failed, why}; }
    static ReaderOutcome cancelled() { return {ExtractStatus::Cancelled, {}}; }
};

/// SRT and WebVTT: the cues' text, one paragraph per cue.
ReaderOutcome readSubtitles(const QString& hostPath, bool webVtt, const ExtractOptions& options, TextSink& sink);
/// PDF through poppler: the pages' text in reading order.
ReaderOutcome readPdf(const QString& hostPath, const ExtractOptions& options, TextSink& sink);

}  // namespace quill
