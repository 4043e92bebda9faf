#pragma once
// What each document format shows as text, as a MarkupHandler: which
// elements end a paragraph, which are left out (scripts, styles, metadata,
// tables of contents, deleted revisions), which carry the text at all.

#include <QByteArrayView>
#include <vector>

#include "texts/Markup.h"
#include "texts/TextSink.h"

namespace quill {

enum class Dialect {
    Html,  // HTML and XHTML pages and EPUB content documents: the body's visible text
    Fb2,   // FictionBook: the bodies; notes bodies go to the notes sink
    Docx,  // word/document.xml, footnotes.xml, endnotes.xml: the runs' text
    Odt,   // content.xml: paragraphs and headings; notes go to the notes sink
};

class DocumentText : public MarkupHandler {
public:
    /// Text goes to `main`; notes (FB2 notes bodies, ODT note bodies) to
    /// `notes`, which the reader puts after the main text.
    DocumentText(Dialect dialect, TextSink& main, TextSink& notes) : dialect_(dialect), main_(main), notes_(notes) {}

    void start(QByteArrayView name, const MarkupAttributes& attributes) override;
    void end(QByteArrayView name) override;
    void characters(const char* utf8, qsizetype size) override;

private:
    TextSink& sink() { return notesDepth_ > 0 ? notes_ : main_; }
    void startHtml(QByteArrayView name, const MarkupAttributes& attributes);
    void endHtml(QByteArrayView name);
    void startFb2(QByteArrayView name, const MarkupAttributes& attributes);
    void endFb2(QByteArrayView name);
    void startDocx(QByteArrayView name, const MarkupAttributes& attributes);
    void endDocx(QByteArrayView name);
    void startOdt(QByteArrayView name, const MarkupAttributes& attributes);
    void endOdt(QByteArrayView name);

    Dialect dialect_;
    TextSink& main_;
    TextSink& notes_;
    int depth_ = 0;               // the current element's depth
    int skipFrom_ = 0;            // > 0: everything from this depth on is left out
    int notesDepth_ = 0;          // > 0: the depth of the element whose text is notes
    int textDepth_ = 0;           // > 0: inside the element whose characters count (FB2 body, DOCX w:t, ODT paragraph)
    int preDepth_ = 0;            // > 0: inside <pre>
    std::vector<int> sdtDepths_;  // DOCX: the content controls open now
};

}  // namespace quill
