#include "texts/TextFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>

#include "platform/DriveTable.h"
#include "texts/BookText.h"
#include "texts/ZipArchive.h"

namespace quill {
namespace {

constexpr qsizetype kHeadBytes = 8192;

bool startsWithZip(const QByteArray& head) {
    return head.startsWith("PK\x03\x04");
}

qsizetype skipBomAndSpace(const QByteArray& head) {
    qsizetype i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    return i;
}

// The first line of the head from `at` (without its line end) and where the
// next one starts.
QByteArray lineAt(const QByteArray& head, qsizetype at, qsizetype* next) {
    qsizetype end = head.indexOf('\n', at);
    if (end < 0)
        end = head.size();
    *next = end + 1;
    QByteArray line = head.mid(at, end - at);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool looksLikeSrt(const QByteArray& head, qsizetype at) {
    qsizetype next = 0;
    const QByteArray number = lineAt(head, at, &next).trimmed();
    if (number.isEmpty() || number.size() > 9)
        return false;
    for (char c : number) {
        if (c < '0' || c > '9')
            return false;
    }
    static const QRegularExpression timing(
        QStringLiteral("^\\s*\\d+:\\d\\d:\\d\\d[,.]\\d+\\s*-->\\s*\\d+:\\d\\d:\\d\\d"));
    return timing.match(QString::fromLatin1(lineAt(head, next, &next))).hasMatch();
}

// The root element of markup (after declarations, comments and a doctype)
// and whether an XML declaration came first; the doctype's name in *doctype.
QByteArray rootElement(const QByteArray& head, qsizetype at, bool* xmlDeclaration, QByteArray* doctype) {
    *xmlDeclaration = false;
    while (at < head.size()) {
        while (at < head.size() && QChar::isSpace(uchar(head[at])))
            ++at;
        if (at >= head.size() || head[at] != '<')
            return {};
        if (head.mid(at, 5) == "<?xml") {
            *xmlDeclaration = true;
            const qsizetype end = head.indexOf("?>", at);
            if (end < 0)
                return {};
            at = end + 2;
        } else if (head.mid(at, 4) == "<!--") {
            const qsizetype end = head.indexOf("-->", at);
            if (end < 0)
                return {};
            at = end + 3;
        } else if (head.mid(at, 9).toUpper() == "<!DOCTYPE") {
            qsizetype i = at + 9;
            while (i < head.size() && QChar::isSpace(uchar(head[i])))
                ++i;
            qsizetype j = i;
            while (j < head.size() && !QChar::isSpace(uchar(head[j])) && head[j] != '>' && head[j] != '[')
                ++j;
            *doctype = head.mid(i, j - i);
            // An internal subset in brackets ends with "]>".
            const qsizetype open = head.indexOf('[', j);
            const qsizetype close = head.indexOf('>', j);
            const qsizetype end = open >= 0 && open < close ? head.indexOf(']', open) : close;
            if (end >= 0 && open >= 0 && open < close) {
                at = head.indexOf('>', end);
                if (at < 0)
                    return *doctype;  // the subset runs past the head: the doctype names the root
                ++at;
                continue;
            }
            if (end < 0)
                return {};
            at = end + 1;
        } else if (head.mid(at, 2) == "<?") {
            const qsizetype end = head.indexOf("?>", at);
            if (end < 0)
                return {};
            at = end + 2;
        } else {
            qsizetype j = at + 1;
            while (j < head.size() && !QChar::isSpace(uchar(head[j])) && head[j] != '>' && head[j] != '/')
                ++j;
            QByteArray name = head.mid(at + 1, j - at - 1);
            const qsizetype colon = name.indexOf(':');
            return colon >= 0 ? name.mid(colon + 1) : name;
        }
    }
    return {};
}

TextFormat zipFormat(ZipArchive& archive) {
    Result<QByteArray> read = archive.contains(QStringLiteral("mimetype"))
                                  ? archive.readAll(QStringLiteral("mimetype"), 256)
                                  : Result<QByteArray>(Outcome::failure(QString()));
    if (read) {
        const QByteArray mimetype = read->trimmed();
        if (mimetype == "application/epub+zip")
            return TextFormat::Epub;
        if (mimetype == "application/vnd.oasis.opendocument.text")
            return TextFormat::Odt;
    }
    if (archive.contains(QStringLiteral("META-INF/container.xml")))
        return TextFormat::Epub;
    if (archive.contains(QStringLiteral("word/document.xml")))
        return TextFormat::Docx;
    if (archive.contains(QStringLiteral("content.xml")) && archive.contains(QStringLiteral("META-INF/manifest.xml")))
        return TextFormat::Odt;
    for (const QString& name : archive.names()) {
        if (name.endsWith(QLatin1String(".fb2"), Qt::CaseInsensitive))
            return TextFormat::Fb2Zip;
    }
    return TextFormat::Plain;
}

}  // namespace

TextFormat recogniseHead(const QByteArray& head) {
    if (head.left(1024).contains("%PDF-"))
        return TextFormat::Pdf;
    if (startsWithZip(head))
        return TextFormat::Plain;
    const qsizetype at = skipBomAndSpace(head);
    if (head.mid(at, 6) == "WEBVTT" && (head.size() == at + 6 || QChar::isSpace(uchar(head[at + 6]))))
        return TextFormat::Vtt;
    if (looksLikeSrt(head, at))
        return TextFormat::Srt;
    bool xmlDeclaration = false;
    QByteArray doctype;
    const QByteArray root = rootElement(head, at, &xmlDeclaration, &doctype);
    if (root == "FictionBook")
        return TextFormat::Fb2;
    const QByteArray lowerRoot = root.toLower();
    if (lowerRoot == "html")
        return xmlDeclaration ? TextFormat::Xhtml : TextFormat::Html;
    if (doctype.toLower() == "html" || lowerRoot == "head" || lowerRoot == "body")
        return TextFormat::Html;
    return TextFormat::Plain;
}

Result<TextFormat> recogniseText(const QString& hostPath, const QString& shownName, SystemCalls* calls) {
    // A text file stays a text file, whatever it holds.
    if (hostPath.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return TextFormat::Plain;
    // Opened without waiting: a FIFO or a device is no book, and the plain
    // count says why it refuses one.
    SystemCalls& sys = calls ? *calls : *DiskCalls::shared();
    const int fd = sys.open(DriveTable::hostBytes(hostPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return TextFormat::Plain;
    struct stat st {};
    if (sys.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        sys.close(fd);
        return TextFormat::Plain;
    }
    QByteArray head(kHeadBytes, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < kHeadBytes) {
        const ssize_t n = sys.read(fd, head.data() + got, size_t(kHeadBytes - got));
        if (n <= 0)
            break;
        got += n;
    }
    sys.close(fd);
    head.truncate(got);

    TextFormat format = recogniseHead(head);
    if (format == TextFormat::Plain && startsWithZip(head)) {
        ZipArchive archive{TextLimits{}};
        if (archive.open(hostPath))
            format = zipFormat(archive);
    }
    // Where the content's first bytes leave it open, the name decides
    // between a loose page or subtitle file and a damaged one.
    if (format == TextFormat::Plain && !startsWithZip(head)) {
        auto named = [&](const char* e) { return hostPath.endsWith(QLatin1String(e), Qt::CaseInsensitive); };
        if ((named(".html") || named(".htm") || named(".xhtml") || named(".xht")) && head.contains('<'))
            format = TextFormat::Html;
        else if (named(".srt") && head.contains("-->"))
            format = TextFormat::Srt;
        else if (named(".vtt") && head.contains("-->"))
            format = TextFormat::Vtt;
    }
    if (format == TextFormat::Plain && hasBookName(hostPath))
        return Outcome::failure(
            QStringLiteral("Файл «%1» не удаётся прочитать как книгу или документ: он повреждён или это "
                           "другой формат.")
                .arg(shownName));
    return format;
}

bool hasBookName(const QString& fileName) {
    static const char* const kExtensions[] = {".epub", ".fb2", ".fb2.zip", ".fbz", ".html", ".htm", ".xhtml",
                                              ".xht",  ".srt", ".vtt",     ".pdf", ".docx", ".odt"};
    for (const char* e : kExtensions) {
        if (fileName.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString formatName(TextFormat format) {
    switch (format) {
        case TextFormat::Plain:
            return QStringLiteral("текст");
        case TextFormat::Epub:
            return QStringLiteral("EPUB");
        case TextFormat::Fb2:
        case TextFormat::Fb2Zip:
            return QStringLiteral("FB2");
        case TextFormat::Html:
        case TextFormat::Xhtml:
            return QStringLiteral("HTML");
        case TextFormat::Srt:
            return QStringLiteral("SRT");
        case TextFormat::Vtt:
            return QStringLiteral("WebVTT");
        case TextFormat::Pdf:
            return QStringLiteral("PDF");
        case TextFormat::Docx:
            return QStringLiteral("DOCX");
        case TextFormat::Odt:
            return QStringLiteral("ODT");
    }
    return {};
}

}  // namespace quill
