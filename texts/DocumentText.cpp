#include "texts/DocumentText.h"

#include <initializer_list>

namespace quill {
namespace {

bool oneOf(QByteArrayView name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name == QByteArrayView(n))
            return true;
    }
    return false;
}

// HTML elements whose content is not shown as text.
bool htmlHidden(QByteArrayView name) {
    return oneOf(name, {"head", "script", "style", "template", "noscript", "svg", "math", "rt", "rp", "object",
                        "iframe", "select", "button", "canvas", "audio", "video"});
}

// HTML elements that stand as blocks of their own.
bool htmlBlock(QByteArrayView name) {
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
        return true;
    return oneOf(name, {"p",       "div",    "li",         "ul",      "ol",      "dl",       "dt",      "dd",
                        "body",    "pre",    "table",      "tr",      "td",      "th",       "caption", "section",
                        "article", "aside",  "header",     "footer",  "main",    "nav",      "figure",  "figcaption",
                        "hr",      "center", "address",    "details", "summary", "fieldset", "legend",  "hgroup",
                        "dialog",  "form",   "blockquote", "tbody",   "thead",   "tfoot",    "html"});
}

// An EPUB navigation list inside a content document: the table of contents,
// the landmarks, the page list, which the book's own chapters repeat.
bool epubNavigation(const MarkupAttributes& attributes) {
    const QByteArrayView type = attributeValue(attributes, "type");
    return type.contains("toc") || type.contains("landmarks") || type.contains("page-list");
}

bool fb2Block(QByteArrayView name) {
    return oneOf(name, {"section", "title", "subtitle", "p", "v", "stanza", "poem", "epigraph", "cite", "text-author",
                        "empty-line", "table", "tr", "td", "th", "annotation", "date"});
}

}  // namespace

void DocumentText::start(QByteArrayView name, const MarkupAttributes& attributes) {
    ++depth_;
    if (skipFrom_ > 0)
        return;
    switch (dialect_) {
        case Dialect::Html:
            startHtml(name, attributes);
            break;
        case Dialect::Fb2:
            startFb2(name, attributes);
            break;
        case Dialect::Docx:
            startDocx(name, attributes);
            break;
        case Dialect::Odt:
            startOdt(name, attributes);
            break;
    }
}

void DocumentText::end(QByteArrayView name) {
    if (skipFrom_ > 0) {
        if (depth_ == skipFrom_)
            skipFrom_ = 0;
        --depth_;
        return;
    }
    switch (dialect_) {
        case Dialect::Html:
            endHtml(name);
            break;
        case Dialect::Fb2:
            endFb2(name);
            break;
        case Dialect::Docx:
            endDocx(name);
            break;
        case Dialect::Odt:
            endOdt(name);
            break;
    }
    if (depth_ == textDepth_)
        textDepth_ = 0;
    if (depth_ == notesDepth_)
        notesDepth_ = 0;
    if (depth_ == preDepth_)
        preDepth_ = 0;
    --depth_;
}

void DocumentText::characters(const char* utf8, qsizetype size) {
    if (skipFrom_ > 0)
        return;
    if (dialect_ == Dialect::Html) {
        if (preDepth_ > 0)
            sink().preformatted(utf8, size);
        else
            sink().text(utf8, size);
        return;
    }
    if (textDepth_ > 0)
        sink().text(utf8, size);
}

// ---- HTML and XHTML

void DocumentText::startHtml(QByteArrayView name, const MarkupAttributes& attributes) {
    if (htmlHidden(name) || hasAttribute(attributes, "hidden") ||
        (name == QByteArrayView("nav") && epubNavigation(attributes))) {
        skipFrom_ = depth_;
        return;
    }
    if (name == QByteArrayView("br")) {
        sink().lineBreak();
        return;
    }
    if (htmlBlock(name))
        sink().paragraphBreak();
    if (name == QByteArrayView("pre") && preDepth_ == 0)
        preDepth_ = depth_;
}

void DocumentText::endHtml(QByteArrayView name) {
    if (htmlBlock(name))
        sink().paragraphBreak();
}

// ---- FictionBook

void DocumentText::startFb2(QByteArrayView name, const MarkupAttributes& attributes) {
    if (oneOf(name, {"description", "binary", "stylesheet"})) {
        skipFrom_ = depth_;
        return;
    }
    if (name == QByteArrayView("body")) {
        textDepth_ = depth_;
        const QByteArrayView kind = attributeValue(attributes, "name");
        if (kind == QByteArrayView("notes") || kind == QByteArrayView("comments") ||
            kind == QByteArrayView("footnotes")) {
            notesDepth_ = depth_;
        }
        sink().paragraphBreak();
        return;
    }
    if (fb2Block(name))
        sink().paragraphBreak();
}

void DocumentText::endFb2(QByteArrayView name) {
    if (name == QByteArrayView("body") || fb2Block(name))
        sink().paragraphBreak();
}

// ---- Word documents

void DocumentText::startDocx(QByteArrayView name, const MarkupAttributes& attributes) {
    // Deleted revisions, field instructions and the fallback copies of
    // drawings' text are not the document's text.
    if (oneOf(name, {"delText", "instrText", "Fallback", "del", "moveFrom"})) {
        skipFrom_ = depth_;
        return;
    }
    if (name == QByteArrayView("t")) {
        if (textDepth_ == 0)
            textDepth_ = depth_;
    } else if (name == QByteArrayView("tab") && textDepth_ == 0) {
        sink().space();
    } else if (name == QByteArrayView("br") || name == QByteArrayView("cr")) {
        if (attributeValue(attributes, "type") == QByteArrayView("page"))
            sink().paragraphBreak();
        else
            sink().lineBreak();
    } else if (name == QByteArrayView("sdt")) {
        sdtDepths_.push_back(depth_);
    } else if (name == QByteArrayView("docPartGallery") && !sdtDepths_.empty() &&
               attributeValue(attributes, "val").contains("Table of Contents")) {
        // A generated table of contents repeats the headings.
        skipFrom_ = sdtDepths_.back();
    }
}

void DocumentText::endDocx(QByteArrayView name) {
    if (name == QByteArrayView("p"))
        sink().paragraphBreak();
    else if (name == QByteArrayView("sdt") && !sdtDepths_.empty())
        sdtDepths_.pop_back();
}

// ---- OpenDocument text

void DocumentText::startOdt(QByteArrayView name, const MarkupAttributes&) {
    if (oneOf(name, {"note-citation", "annotation", "tracked-changes", "table-of-content", "illustration-index",
                     "alphabetical-index", "object-index", "table-index", "user-index", "bibliography",
                     "sequence-decls", "variable-decls", "user-field-decls", "forms", "title", "desc",
                     "automatic-styles", "font-face-decls", "scripts"})) {
        skipFrom_ = depth_;
        return;
    }
    if (name == QByteArrayView("p") || name == QByteArrayView("h")) {
        if (textDepth_ == 0)
            textDepth_ = depth_;
        sink().paragraphBreak();
    } else if (name == QByteArrayView("note-body")) {
        notesDepth_ = depth_;
        notes_.paragraphBreak();
    } else if (name == QByteArrayView("s") || name == QByteArrayView("tab")) {
        sink().space();
    } else if (name == QByteArrayView("line-break")) {
        sink().lineBreak();
    } else if (name == QByteArrayView("list-item")) {
        sink().paragraphBreak();
    }
}

void DocumentText::endOdt(QByteArrayView name) {
    if (name == QByteArrayView("p") || name == QByteArrayView("h") || name == QByteArrayView("note-body") ||
        name == QByteArrayView("list-item"))
        sink().paragraphBreak();
}

}  // namespace quill
