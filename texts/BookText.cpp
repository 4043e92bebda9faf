/*
 * Pulls plain text out of book and document files. readAny picks a reader by format: EPUB, DOCX,
 * ODT and zipped FB2 open a ZipArchive and stream entries through parseEntry into a MarkupParser,
 * while FB2, HTML and XHTML files are streamed from disk by parseFile. Each parser feeds a
 * DocumentText handler that writes the main text into one TextSink and the notes into another.
 * extractText then turns the ReaderOutcome into a Result, checking cancellation, failure, overflow
 * and empty text in that order, and puts the notes after the main text. extractTextFromBytes first
 * writes its bytes to a temporary file and then goes the same way.
 */
#include "texts/BookText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QUrl>
#include <memory>

#include "platform/DriveTable.h"
#include "texts/DocumentText.h"
#include "texts/Markup.h"
#include "texts/Readers.h"
#include "texts/ZipArchive.h"

namespace quill {
namespace {

// 64 << 10 = 65536 bytes: the size of each read in parseFile, and so also the most that
// htmlEncodingOf sees of a page.
constexpr qsizetype kBlock = qsizetype(64) << 10;
// container.xml, the package document, encryption.xml, manifest.xml.
constexpr qint64 kMaxMetadataBytes = qint64(4) << 20;

// A null cancel pointer means the work is never cancelled; a relaxed load is enough for a flag
// that is only polled between blocks or documents.
bool cancelled(const ExtractOptions& options) {
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

// The encoding to give an HTML page that declares none: UTF-8 where its
// first block is valid UTF-8, else libxml2's choice.
const char* htmlEncodingOf(const QByteArray& head) {
    // A "charset" anywhere in the first block, in any case, leaves the choice to the parser, even
    // if the word is not in a real declaration.
    if (head.toLower().contains("charset"))
        return nullptr;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // A sequence cut at the block's end is no error.
    QByteArray whole = head;
    // At most three trailing bytes with the high bit set are dropped, which is enough to cover the
    // tail of one UTF-8 sequence.
    for (int k = 0; k < 3 && !whole.isEmpty() && (uchar(whole.back()) & 0x80); ++k)
        whole.chop(1);
    (void)utf8.decode(whole);
    // An empty head decodes without error, so an empty page is given UTF-8.
    return utf8.hasError() ? nullptr : "UTF-8";
}

// Streams a file into a parser made once the first block is in (an HTML
// page's encoding is chosen from it).
ReaderOutcome parseFile(const QString& hostPath, MarkupParser::Kind kind, MarkupHandler& handler,
                        const ExtractOptions& options) {
    // Tests can inject their own system calls through options; otherwise the shared disk calls are
    // used.
    SystemCalls& sys = options.calls ? *options.calls : *DiskCalls::shared();
    const int fd = sys.open(DriveTable::hostBytes(hostPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReaderOutcome::failed(QStringLiteral("файл не открывается"));
    struct stat st {};
    // If fstat fails the size is 0; progress then reports max(size, read), so the total is never
    // below the bytes already read.
    const qint64 size = sys.fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
    auto buffer = std::make_unique<char[]>(kBlock);
    // The parser is made lazily, on the first pass through the loop, so an HTML parser can be
    // given an encoding taken from the first block.
    std::unique_ptr<MarkupParser> parser;
    qint64 read = 0;
    ReaderOutcome outcome;
    for (;;) {
        // Cancellation is checked before every read, so a cancelled file stops within one block.
        if (cancelled(options)) {
            outcome = ReaderOutcome::cancelled();
            break;
        }
        const ssize_t n = sys.read(fd, buffer.get(), size_t(kBlock));
        if (n < 0) {
            outcome = ReaderOutcome::failed(QStringLiteral("ошибка чтения"));
            break;
        }
        // This also runs when the very first read returns 0, so an empty file still gets a parser
        // and a finish() call, which reports whatever the parser makes of no input.
        if (!parser) {
            const char* encoding =
                kind == MarkupParser::Kind::Html ? htmlEncodingOf(QByteArray(buffer.get(), n)) : nullptr;
            parser = std::make_unique<MarkupParser>(kind, handler, options.limits.maxDepth, encoding);
        }
        // A read of 0 is end of file; finish() is where an unclosed or cut-off document shows up
        // as a failure.
        if (n == 0) {
            if (!parser->finish())
                outcome = ReaderOutcome::failed(parser->failure());
            break;
        }
        read += n;
        if (!parser->feed(buffer.get(), n)) {
            outcome = ReaderOutcome::failed(parser->failure());
            break;
        }
        if (options.progress)
            options.progress(read, std::max(size, read));
    }
    // Every exit from the loop is a break, so the descriptor is closed on success, on failure and
    // on cancel.
    sys.close(fd);
    return outcome;
}

// A cancelled zip read stays a cancellation and is not reported as an error; success gives a
// default outcome, which callers compare with ExtractStatus::Done.
ReaderOutcome fromZipRead(const Outcome& read) {
    if (read.cancelled())
        return ReaderOutcome::cancelled();
    if (!read)
        return ReaderOutcome::failed(read.message());
    return {};
}

// Streams zip entry `name` into a fresh XML parser.
ReaderOutcome parseEntry(ZipArchive& archive, const QString& name, MarkupHandler& handler,
                         const ExtractOptions& options) {
    // Each entry gets a fresh parser. When feeding fails, the callback returns a failure, which
    // stops the archive read partway.
    MarkupParser parser(MarkupParser::Kind::Xml, handler, options.limits.maxDepth);
    const Outcome read = archive.read(name, [&](const char* data, qsizetype n) {
        return parser.feed(data, n) ? Outcome() : Outcome::failure(parser.failure());
    });
    // A failed read is returned before finish(), so a half-fed parser is never finished.
    if (!read)
        return fromZipRead(read);
    if (!parser.finish())
        return ReaderOutcome::failed(parser.failure());
    return {};
}

// Collects elements and their attributes from a small metadata document.
class ElementList : public MarkupHandler {
public:
    // One start tag as seen: its name and its attributes. Nesting and text are not kept.
    struct Element {
        QByteArray name;
        QHash<QByteArray, QByteArray> attributes;
    };
    // The elements in document order, so callers can take the first match, as with rootfile.
    std::vector<Element> elements;

    void start(QByteArrayView name, const MarkupAttributes& attributes) override {
        Element e;
        e.name = name.toByteArray();
        for (const MarkupAttribute& a : attributes)
            e.attributes.insert(a.name.toByteArray(), a.value.toByteArray());
        elements.push_back(std::move(e));
    }
    void end(QByteArrayView) override {}
    void characters(const char*, qsizetype) override {}
};

// The whole entry is read into memory, capped at kMaxMetadataBytes, and parsed in one call rather
// than streamed.
ReaderOutcome readMetadata(ZipArchive& archive, const QString& name, const ExtractOptions& options, ElementList* out) {
    const Result<QByteArray> bytes = archive.readAll(name, kMaxMetadataBytes);
    if (!bytes)
        return fromZipRead(bytes.outcome());
    if (const Outcome parsed = parseMarkup(MarkupParser::Kind::Xml, *bytes, *out, options.limits.maxDepth); !parsed)
        return ReaderOutcome::failed(parsed.message());
    return {};
}

// A path inside the archive: `href` (percent-encoded, perhaps with a
// fragment) relative to the folder `base` ("" or ending in "/").
QString resolveHref(const QString& base, const QString& href) {
    // The fragment is cut off before percent-decoding. For example, base "OEBPS/" with href
    // "../Text/ch%201.xhtml#p3" gives "OEBPS/../Text/ch 1.xhtml", and the loop turns it into
    // "Text/ch 1.xhtml". A leading "/" counts from the archive root.
    QString path = QUrl::fromPercentEncoding(href.section(QLatin1Char('#'), 0, 0).toUtf8());
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    else
        path = base + path;
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        // A ".." at the root is dropped, so the result never climbs above the archive root.
        if (part == QLatin1String(".."))
            !parts.isEmpty() ? parts.removeLast() : void();
        else if (!part.isEmpty() && part != QLatin1String("."))
            parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

// Reads the manifest and spine, skips non-markup and contents documents, then streams each chapter
// in reading order into sink.
ReaderOutcome readEpub(const QString& hostPath, const ExtractOptions& options, TextSink& sink) {
    ZipArchive archive(options.limits, options.cancel);
    if (const Outcome opened = archive.open(hostPath); !opened)
        return ReaderOutcome::failed(opened.message());

    // Content documents listed as encrypted (other than obfuscated fonts)
    // cannot be read: the book carries DRM.
    QSet<QString> encrypted;
    // Encrypted paths are resolved from the archive root (empty base), because that is how the
    // manifest's paths end up after resolving against base.
    if (archive.contains(QStringLiteral("META-INF/encryption.xml"))) {
        ElementList list;
        if (ReaderOutcome r = readMetadata(archive, QStringLiteral("META-INF/encryption.xml"), options, &list);
            r.status != ExtractStatus::Done)
            return r;
        for (const auto& e : list.elements) {
            // Every CipherReference is stored; the book fails only if one of them matches a
            // chapter that is about to be read.
            if (e.name == "CipherReference")
                encrypted.insert(resolveHref(QString(), QString::fromUtf8(e.attributes.value("URI"))));
        }
    }

    ElementList container;
    // A missing or malformed container, or one over the size cap, is reported as a damaged book; a
    // cancellation is passed on unchanged.
    if (ReaderOutcome r = readMetadata(archive, QStringLiteral("META-INF/container.xml"), options, &container);
        r.status != ExtractStatus::Done)
        return r.status == ExtractStatus::Failed
                   ? ReaderOutcome::failed(QStringLiteral("книга повреждена: ") + r.reason)
                   : r;
    QString opfPath;
    for (const auto& e : container.elements) {
        // Only the first rootfile is used.
        if (e.name == "rootfile" && opfPath.isEmpty())
            opfPath = resolveHref(QString(), QString::fromUtf8(e.attributes.value("full-path")));
    }
    if (opfPath.isEmpty())
        return ReaderOutcome::failed(QStringLiteral("книга повреждена: в ней не указано описание книги"));
    ElementList package;
    if (ReaderOutcome r = readMetadata(archive, opfPath, options, &package); r.status != ExtractStatus::Done)
        return r.status == ExtractStatus::Failed
                   ? ReaderOutcome::failed(QStringLiteral("книга повреждена: ") + r.reason)
                   : r;
    // The folder of the package document. For "OEBPS/content.opf", base is "OEBPS/"; for a package
    // at the root, base is empty.
    const QString base =
        opfPath.contains(QLatin1Char('/')) ? opfPath.section(QLatin1Char('/'), 0, -2) + u'/' : QString();

    struct Item {
        QString path;
        QByteArray mediaType;
        QByteArray properties;
    };
    // Keyed by item id. With duplicate ids, the last item read wins, because QHash::insert
    // replaces.
    QHash<QByteArray, Item> manifest;
    QSet<QString> tocPages;  // the EPUB 2 guide's table of contents
    std::vector<QByteArray> spine;
    std::vector<QByteArray> nonLinear;
    for (const auto& e : package.elements) {
        if (e.name == "item") {
            manifest.insert(e.attributes.value("id"),
                            {resolveHref(base, QString::fromUtf8(e.attributes.value("href"))),
                             e.attributes.value("media-type"), e.attributes.value("properties")});
        } else if (e.name == "itemref") {
            // Documents outside the reading order (a cover, a title page
            // that pandoc and others mark so) are left out.
            if (e.attributes.value("linear") != "no")
                spine.push_back(e.attributes.value("idref"));
            else
                nonLinear.push_back(e.attributes.value("idref"));
        } else if (e.name == "reference" && e.attributes.value("type") == "toc") {
            tocPages.insert(resolveHref(base, QString::fromUtf8(e.attributes.value("href"))));
        }
    }
    if (spine.empty())
        spine = nonLinear;  // a book of non-linear documents alone is read whole
    std::vector<QString> documents;
    for (const QByteArray& id : spine) {
        // Spine references to ids missing from the manifest are skipped silently.
        const auto it = manifest.constFind(id);
        if (it == manifest.constEnd())
            continue;
        const Item& item = *it;
        // An item with no media type is still read as markup.
        const bool markup =
            item.mediaType == "application/xhtml+xml" || item.mediaType == "text/html" || item.mediaType.isEmpty();
        // The navigation document and the guide's contents page repeat the
        // chapters' headings.
        if (!markup || item.properties.split(' ').contains("nav") || tocPages.contains(item.path))
            continue;
        documents.push_back(item.path);
    }
    if (documents.empty())
        return ReaderOutcome::failed(QStringLiteral("книга повреждена: в ней нет ни одной главы"));

    TextSink notes(0);  // EPUB notes are part of the documents where they stand
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (cancelled(options))
            return ReaderOutcome::cancelled();
        // The check comes before parsing, so no text from an encrypted chapter reaches the sink.
        if (encrypted.contains(documents[i]))
            return ReaderOutcome::failed(QStringLiteral("книга защищена от копирования (DRM): её главы зашифрованы"));
        // Each document gets a new handler, but they all write into the same sink, so the chapters
        // join into one text.
        DocumentText text(Dialect::Html, sink, notes);
        if (ReaderOutcome r = parseEntry(archive, documents[i], text, options); r.status != ExtractStatus::Done)
            return r;
        // The break keeps the last paragraph of one chapter from running into the first of the
        // next.
        sink.paragraphBreak();
        // Once the sink is full, the remaining chapters are not read; extractText reports the
        // overflow.
        if (sink.overflowed())
            break;
        // Progress is counted in documents, not bytes.
        if (options.progress)
            options.progress(qint64(i + 1), qint64(documents.size()));
    }
    return {};
}

// word/document.xml is always read, so its absence fails the whole file. The footnote and endnote
// parts are read only if present, and they write to notes for both text and notes.
ReaderOutcome readDocx(const QString& hostPath, const ExtractOptions& options, TextSink& sink, TextSink& notes) {
    ZipArchive archive(options.limits, options.cancel);
    if (const Outcome opened = archive.open(hostPath); !opened)
        return ReaderOutcome::failed(opened.message());
    const QStringList parts = {QStringLiteral("word/document.xml"), QStringLiteral("word/footnotes.xml"),
                               QStringLiteral("word/endnotes.xml")};
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0 && !archive.contains(parts[i]))
            continue;
        TextSink& target = i == 0 ? sink : notes;
        DocumentText text(Dialect::Docx, target, target);
        if (ReaderOutcome r = parseEntry(archive, parts[i], text, options); r.status != ExtractStatus::Done)
            return r;
        if (options.progress)
            options.progress(i + 1, parts.size());
    }
    return {};
}

// A manifest that cannot be read is ignored here; only one that can be read and mentions
// encryption-data stops the document.
ReaderOutcome readOdt(const QString& hostPath, const ExtractOptions& options, TextSink& sink, TextSink& notes) {
    ZipArchive archive(options.limits, options.cancel);
    if (const Outcome opened = archive.open(hostPath); !opened)
        return ReaderOutcome::failed(opened.message());
    if (archive.contains(QStringLiteral("META-INF/manifest.xml"))) {
        const Result<QByteArray> manifest = archive.readAll(QStringLiteral("META-INF/manifest.xml"), kMaxMetadataBytes);
        if (manifest && manifest->contains("encryption-data"))
            return ReaderOutcome::failed(QStringLiteral("документ зашифрован паролем"));
    }
    DocumentText text(Dialect::Odt, sink, notes);
    // Only content.xml is read.
    return parseEntry(archive, QStringLiteral("content.xml"), text, options);
}

// The first entry, in archive order, whose name ends in ".fb2" (in any case) is read; any others
// are ignored.
ReaderOutcome readFb2Zip(const QString& hostPath, const ExtractOptions& options, TextSink& sink, TextSink& notes) {
    ZipArchive archive(options.limits, options.cancel);
    if (const Outcome opened = archive.open(hostPath); !opened)
        return ReaderOutcome::failed(opened.message());
    for (const QString& name : archive.names()) {
        if (name.endsWith(QLatin1String(".fb2"), Qt::CaseInsensitive)) {
            DocumentText text(Dialect::Fb2, sink, notes);
            return parseEntry(archive, name, text, options);
        }
    }
    return ReaderOutcome::failed(QStringLiteral("в архиве нет книги FB2"));
}

ReaderOutcome readAny(const QString& hostPath, TextFormat format, const ExtractOptions& options, TextSink& sink,
                      TextSink& notes) {
    // Plain leaves the switch and gets the same unsupported-format failure as any value not
    // listed.
    switch (format) {
        case TextFormat::Plain:
            break;
        case TextFormat::Epub:
            return readEpub(hostPath, options, sink);
        case TextFormat::Fb2: {
            DocumentText text(Dialect::Fb2, sink, notes);
            return parseFile(hostPath, MarkupParser::Kind::Xml, text, options);
        }
        case TextFormat::Fb2Zip:
            return readFb2Zip(hostPath, options, sink, notes);
        case TextFormat::Html:
        case TextFormat::Xhtml: {
            DocumentText text(Dialect::Html, sink, notes);
            // HTML is parsed leniently with an encoding guess, while XHTML goes through the XML
            // parser.
            return parseFile(hostPath, format == TextFormat::Html ? MarkupParser::Kind::Html : MarkupParser::Kind::Xml,
                             text, options);
        }
        case TextFormat::Srt:
        case TextFormat::Vtt:
            return readSubtitles(hostPath, format == TextFormat::Vtt, options, sink);
        case TextFormat::Pdf:
            return readPdf(hostPath, options, sink);
        case TextFormat::Docx:
            return readDocx(hostPath, options, sink, notes);
        case TextFormat::Odt:
            return readOdt(hostPath, options, sink, notes);
    }
    return ReaderOutcome::failed(QStringLiteral("формат не поддерживается"));
}

}  // namespace

// Both sinks get the same byte limit, and each is checked on its own.
Result<QByteArray> extractText(const QString& hostPath, const QString& shownName, TextFormat format,
                               const ExtractOptions& options) {
    TextSink sink(options.limits.maxTextBytes);
    TextSink notes(options.limits.maxTextBytes);
    const ReaderOutcome outcome = readAny(hostPath, format, options, sink, notes);
    auto fail = [&](const QString& reason) {
        return Outcome::failure(QStringLiteral("Не удалось извлечь текст из файла «%1» (%2): %3.")
                                    .arg(shownName, formatName(format), reason));
    };
    // A cancellation is returned as such, before any failure or overflow is looked at.
    if (outcome.status == ExtractStatus::Cancelled)
        return Outcome::cancellation();
    if (outcome.status == ExtractStatus::Failed)
        return fail(outcome.reason);
    // The limit is shown in whole MiB, so a 64 MiB limit reads "64".
    if (sink.overflowed() || notes.overflowed())
        return fail(QStringLiteral("текст длиннее %1 МБ").arg(options.limits.maxTextBytes >> 20));
    // Notes follow the main text after a blank line.
    QByteArray text = sink.take();
    const QByteArray notesText = notes.take();
    // The newline is added only when both parts have text, so notes alone are returned without a
    // leading separator.
    if (!notesText.isEmpty()) {
        if (!text.isEmpty())
            text += '\n';
        text += notesText;
    }
    // A PDF with no text gets a reason pointing to scanned pages; every other format gets a
    // general one.
    if (text.isEmpty())
        return fail(format == TextFormat::Pdf
                        ? QStringLiteral("в PDF нет текста — видимо, страницы отсканированы как изображения")
                        : QStringLiteral("в файле не найдено текста"));
    return text;
}

Result<QByteArray> extractTextFromBytes(const QByteArray& bytes, const QString& shownName, TextFormat format,
                                        const ExtractOptions& options) {
    // The XXXXXX is replaced with a unique name, and the file is removed when `file` goes out of
    // scope after extraction. flush() makes sure the bytes are on disk before extractText opens
    // the file by its path.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/quillmere-text-XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return Outcome::failure(QStringLiteral("Не удалось записать временный файл для «%1».").arg(shownName));
    return extractText(file.fileName(), shownName, format, options);
}

}  // namespace quill
