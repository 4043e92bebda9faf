#include "texts/Markup.h"

#include <libxml/HTMLparser.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quill {

namespace {

QByteArrayView view(const xmlChar* s) {
    return s ? QByteArrayView(reinterpret_cast<const char*>(s)) : QByteArrayView();
}

QByteArrayView localName(QByteArrayView name) {
    const qsizetype colon = name.indexOf(':');
    return colon >= 0 ? name.sliced(colon + 1) : name;
}

// Nothing outside the document is ever read: no DTD, no external entity,
// whatever a document asks for.
xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternal);
    });
}

}  // namespace

QByteArrayView attributeValue(const MarkupAttributes& attributes, QByteArrayView name) {
    for (const MarkupAttribute& a : attributes) {
        if (a.name == name)
            return a.value;
    }
    return {};
}

bool hasAttribute(const MarkupAttributes& attributes, QByteArrayView name) {
    for (const MarkupAttribute& a : attributes) {
        if (a.name == name)
            return true;
    }
    return false;
}

struct MarkupParser::State {
    Kind kind;
    MarkupHandler& handler;
    int maxDepth;
    int depth = 0;
    xmlParserCtxtPtr ctxt = nullptr;
    xmlSAXHandler sax;
    MarkupAttributes attributes;
    QString failure;

    State(Kind k, MarkupHandler& h, int d) : kind(k), handler(h), maxDepth(d) { std::memset(&sax, 0, sizeof sax); }

    void refuse(const QString& reason) {
        if (failure.isEmpty())
            failure = reason;
        xmlStopParser(ctxt);
    }

    bool enter() {
        if (!failure.isEmpty())
            return false;
        if (++depth > maxDepth) {
            refuse(QStringLiteral("элементы вложены слишком глубоко (больше %1 уровней)").arg(maxDepth));
            return false;
        }
        return true;
    }

    static State* of(void* ctx) { return static_cast<State*>(ctx); }

    static void startNs(void* ctx, const xmlChar* local, const xmlChar*, const xmlChar*, int, const xmlChar**,
                        int count, int, const xmlChar** attrs) {
        State* s = of(ctx);
        if (!s->enter())
            return;
        s->attributes.clear();
        for (int i = 0; i < count; ++i) {
            const xmlChar* const* a = attrs + 5 * i;
            const char* begin = reinterpret_cast<const char*>(a[3]);
            const char* end = reinterpret_cast<const char*>(a[4]);
            s->attributes.push_back({view(a[0]), QByteArrayView(begin, end - begin)});
        }
        s->handler.start(view(local), s->attributes);
    }

    static void endNs(void* ctx, const xmlChar* local, const xmlChar*, const xmlChar*) {
        State* s = of(ctx);
        if (!s->failure.isEmpty())
            return;
        --s->depth;
        s->handler.end(view(local));
    }

    static void startHtml(void* ctx, const xmlChar* name, const xmlChar** attrs) {
        State* s = of(ctx);
        if (!s->enter())
            return;
        s->attributes.clear();
        for (int i = 0; attrs && attrs[i]; i += 2)
            s->attributes.push_back({localName(view(attrs[i])), view(attrs[i + 1])});
        s->handler.start(view(name), s->attributes);
    }

    static void endHtml(void* ctx, const xmlChar* name) {
        State* s = of(ctx);
        if (!s->failure.isEmpty())
            return;
        --s->depth;
        s->handler.end(view(name));
    }

    static void characters(void* ctx, const xmlChar* text, int size) {
        State* s = of(ctx);
        if (s->failure.isEmpty())
            s->handler.characters(reinterpret_cast<const char*>(text), size);
    }

    // The HTML entities, made on first use as entities of the predefined
    // kind, which the parser puts into the text as they are, never parsing
    // or expanding them.
    struct HtmlEntity {
        xmlEntity entity;
        QByteArray name;
        QByteArray content;
    };
    std::unordered_map<std::string, std::unique_ptr<HtmlEntity>> htmlEntities;

    // Only the predefined entities (&lt; &gt; &amp; &apos; &quot;) and the
    // HTML ones (&nbsp; &eacute; ...), which XHTML books use without
    // declaring them, are known to the parser: a declared entity is never
    // expanded.
    static xmlEntityPtr getEntity(void* ctx, const xmlChar* name) {
        if (xmlEntityPtr predefined = xmlGetPredefinedEntity(name))
            return predefined;
        const htmlEntityDesc* e = htmlEntityLookup(name);
        if (!e)
            return nullptr;
        State* s = of(ctx);
        const std::string key(reinterpret_cast<const char*>(name));
        std::unique_ptr<HtmlEntity>& slot = s->htmlEntities[key];
        if (!slot) {
            slot = std::make_unique<HtmlEntity>();
            std::memset(&slot->entity, 0, sizeof slot->entity);
            slot->name = QByteArray(key.c_str());
            const char32_t code = char32_t(e->value);
            slot->content = QString::fromUcs4(&code, 1).toUtf8();
            slot->entity.type = XML_ENTITY_DECL;
            slot->entity.etype = XML_INTERNAL_PREDEFINED_ENTITY;
            slot->entity.name = reinterpret_cast<const xmlChar*>(slot->name.constData());
            slot->entity.content = reinterpret_cast<xmlChar*>(slot->content.data());
            slot->entity.orig = slot->entity.content;
            slot->entity.length = int(slot->content.size());
        }
        return &slot->entity;
    }
    static xmlEntityPtr getParameterEntity(void*, const xmlChar*) { return nullptr; }

    // A reference to an entity the document does not declare: XHTML books
    // use the HTML names without a DTD, so they are decoded from libxml2's
    // HTML table.  Anything else is left out.
    static void reference(void* ctx, const xmlChar* name) {
        State* s = of(ctx);
        if (!s->failure.isEmpty())
            return;
        if (const htmlEntityDesc* e = htmlEntityLookup(name)) {
            const char32_t code = char32_t(e->value);
            const QByteArray utf8 = QString::fromUcs4(&code, 1).toUtf8();
            s->handler.characters(utf8.constData(), utf8.size());
        }
    }

    // An entity whose value refers to other entities can multiply itself
    // (a few hundred bytes that expand to gigabytes): such a document is
    // refused before any reference is met.
    static void entityDecl(void* ctx, const xmlChar*, int type, const xmlChar*, const xmlChar*, xmlChar* content) {
        State* s = of(ctx);
        if (type == XML_INTERNAL_GENERAL_ENTITY && content && std::strchr(reinterpret_cast<char*>(content), '&'))
            s->refuse(QStringLiteral("сущности XML раскрываются друг в друга (атака «миллиард смешков»)"));
    }

    static void structuredError(void* ctx, xmlErrorPtr error) {
        State* s = of(ctx);
        if (!error || error->level < XML_ERR_FATAL)
            return;
        switch (error->code) {
            case XML_ERR_ENTITY_LOOP:
            case XML_ERR_ENTITY_PE_INTERNAL:
                s->refuse(QStringLiteral("сущности XML раскрываются друг в друга (атака «миллиард смешков»)"));
                break;
            default:
                if (error->message && std::strstr(error->message, "depth"))
                    s->refuse(QStringLiteral("элементы вложены слишком глубоко (больше %1 уровней)").arg(s->maxDepth));
                break;
        }
    }
};

MarkupParser::MarkupParser(Kind kind, MarkupHandler& handler, int maxDepth, const char* htmlEncoding)
    : state_(std::make_unique<State>(kind, handler, maxDepth)) {
    initialiseOnce();
    xmlSAXHandler& sax = state_->sax;
    sax.initialized = XML_SAX2_MAGIC;
    sax.characters = &State::characters;
    sax.cdataBlock = &State::characters;
    sax.ignorableWhitespace = &State::characters;
    sax.serror = &State::structuredError;
    if (kind == Kind::Xml) {
        sax.startElementNs = &State::startNs;
        sax.endElementNs = &State::endNs;
        sax.getEntity = &State::getEntity;
        sax.getParameterEntity = &State::getParameterEntity;
        sax.reference = &State::reference;
        sax.entityDecl = &State::entityDecl;
        state_->ctxt = xmlCreatePushParserCtxt(&sax, state_.get(), nullptr, 0, nullptr);
        if (state_->ctxt)
            xmlCtxtUseOptions(state_->ctxt,
                              XML_PARSE_NONET | XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    } else {
        sax.startElement = &State::startHtml;
        sax.endElement = &State::endHtml;
        xmlCharEncoding encoding = XML_CHAR_ENCODING_NONE;
        if (htmlEncoding && std::strcmp(htmlEncoding, "UTF-8") == 0)
            encoding = XML_CHAR_ENCODING_UTF8;
        state_->ctxt = htmlCreatePushParserCtxt(&sax, state_.get(), nullptr, 0, nullptr, encoding);
        if (state_->ctxt)
            htmlCtxtUseOptions(state_->ctxt, HTML_PARSE_NONET | HTML_PARSE_RECOVER | HTML_PARSE_NOERROR |
                                                 HTML_PARSE_NOWARNING | HTML_PARSE_NOIMPLIED);
    }
    if (!state_->ctxt)
        state_->failure = QStringLiteral("недостаточно памяти для разбора");
}

MarkupParser::~MarkupParser() {
    if (!state_->ctxt)
        return;
    // A document type's entity declarations make the parser build a
    // document of its own to hold them, even for our SAX handler; freeing
    // the context leaves that document behind.
    if (state_->ctxt->myDoc) {
        xmlFreeDoc(state_->ctxt->myDoc);
        state_->ctxt->myDoc = nullptr;
    }
    if (state_->kind == Kind::Html)
        htmlFreeParserCtxt(state_->ctxt);
    else
        xmlFreeParserCtxt(state_->ctxt);
}

bool MarkupParser::feed(const char* data, qsizetype size) {
    if (!state_->failure.isEmpty())
        return false;
    // libxml2 takes int sizes: large blocks go in pieces.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    while (size > 0) {
        const int n = int(std::min(size, kPiece));
        if (state_->kind == Kind::Html)
            htmlParseChunk(state_->ctxt, data, n, 0);
        else
            xmlParseChunk(state_->ctxt, data, n, 0);
        if (!state_->failure.isEmpty())
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool MarkupParser::finish() {
    if (!state_->failure.isEmpty())
        return false;
    if (state_->kind == Kind::Html)
        htmlParseChunk(state_->ctxt, nullptr, 0, 1);
    else
        xmlParseChunk(state_->ctxt, nullptr, 0, 1);
    return state_->failure.isEmpty();
}

QString MarkupParser::failure() const {
    return state_->failure;
}

Outcome parseMarkup(MarkupParser::Kind kind, QByteArrayView bytes, MarkupHandler& handler, int maxDepth) {
    MarkupParser parser(kind, handler, maxDepth);
    if (parser.feed(bytes.data(), bytes.size()) && parser.finish())
        return {};
    return Outcome::failure(parser.failure());
}

}  // namespace quill
