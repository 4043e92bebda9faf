#pragma once
// libxml2's XML and HTML readers as push parsers with SAX callbacks: bytes go
// in a block at a time (from a file or a zip entry), elements and text come
// out to a MarkupHandler, and nothing but the current element path is kept.
//
// Safe settings for files from anywhere: no network (XML_PARSE_NONET), no
// DTD loaded, no entity but the five predefined ones and character
// references expanded by the parser; named HTML entities (&nbsp;, &eacute;,
// ...) that XHTML books use without declaring them are decoded from
// libxml2's HTML entity table.  A document that declares an entity built of
// other entities (the "billion laughs") is refused, as is one nested deeper
// than TextLimits::maxDepth.  libxml2's own text-size limits stay on (no
// XML_PARSE_HUGE).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

#include "platform/Outcome.h"

namespace quill {

struct MarkupAttribute {
    QByteArrayView name;  // local name, without a prefix
    QByteArrayView value;
};
using MarkupAttributes = std::vector<MarkupAttribute>;

/// The value of attribute `name` (local name), empty when absent.
QByteArrayView attributeValue(const MarkupAttributes& attributes, QByteArrayView name);
/// True when `attributes` holds `name`.
bool hasAttribute(const MarkupAttributes& attributes, QByteArrayView name);

class MarkupHandler {
public:
    virtual ~MarkupHandler() = default;
    /// An element starts: its local name (lower case in HTML) and attributes.
    virtual void start(QByteArrayView name, const MarkupAttributes& attributes) = 0;
    virtual void end(QByteArrayView name) = 0;
    /// Text, UTF-8, with entities and character references decoded.
    virtual void characters(const char* utf8, qsizetype size) = 0;
};

class MarkupParser {
public:
    enum class Kind { Xml, Html };
    /// `maxDepth` bounds the nesting of elements.  `htmlEncoding` (HTML
    /// only) names the encoding when the document declares none; empty
    /// lets libxml2 choose.
    MarkupParser(Kind kind, MarkupHandler& handler, int maxDepth, const char* htmlEncoding = nullptr);
    ~MarkupParser();
    MarkupParser(const MarkupParser&) = delete;
    MarkupParser& operator=(const MarkupParser&) = delete;

    /// Parses the next block; false once the parser has stopped (a refused
    /// document: see failure()).
    bool feed(const char* data, qsizetype size);
    /// Ends the document; false when it was refused.
    bool finish();
    /// Why the document was refused (a Russian reason, lower case, without
    /// the file's name), empty while it was not.
    QString failure() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

/// Parses the whole of `bytes` with a fresh parser; a failure with the
/// reason when the document was refused.
Outcome parseMarkup(MarkupParser::Kind kind, QByteArrayView bytes, MarkupHandler& handler, int maxDepth);

}  // namespace quill
