// SRT and WebVTT subtitles.  No Debian library reads them as text alone (the
// players' libraries render them), and the formats are a few lines of rules:
// cues separated by blank lines, a timing line with "-->", an optional
// number or identifier before it, text lines after it with a few styling tags.
#include <fcntl.h>
#include <libxml/HTMLparser.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QStringDecoder>
#include <memory>

#include "platform/Codepage1251.h"
#include "platform/DriveTable.h"
#include "texts/Readers.h"

namespace quill {
namespace {

bool isTiming(const QByteArray& line) {
    static const QRegularExpression timing(
        QStringLiteral("^\\s*(\\d+:)?\\d+:\\d\\d[,.]\\d+\\s*-->\\s*(\\d+:)?\\d+:\\d\\d[,.]\\d+"));
    return line.contains("-->") && timing.match(QString::fromLatin1(line)).hasMatch();
}

bool allDigits(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.isEmpty())
        return false;
    for (char c : t) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A line of a subtitle file as text: UTF-8 where it is valid, code page
// 1251 otherwise (the two encodings Russian subtitle files come in).
QString decodeLine(const QByteArray& line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError())
        return text;
    return cp1251ToText(line);
}

// Entities of cue text: &amp; &lt; &nbsp; ... and numeric references.
QString decodeEntities(const QString& text) {
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            if (end > i + 1 && end - i <= 32) {
                const QString name = text.mid(i + 1, end - i - 1);
                char32_t code = 0;
                bool ok = false;
                if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
                    code = char32_t(name.mid(2).toUInt(&ok, 16));
                else if (name.startsWith(QLatin1Char('#')))
                    code = char32_t(name.mid(1).toUInt(&ok, 10));
                else if (const htmlEntityDesc* e =
                             htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.toLatin1().constData())))
                    code = e->value, ok = true;
                if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                    out += QString::fromUcs4(&code, 1);
                    i = end;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// Cue text without its styling: <i>, <b>, <u>, <font ...>, WebVTT's <c.x>,
// <v Speaker> (the speaker's name is not spoken) and <00:01.000>, and the
// {\an8}-style overrides that SRT files carry over from ASS.
QString withoutTags(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'<') {
            const qsizetype end = line.indexOf(QLatin1Char('>'), i);
            if (end > i) {
                i = end;
                continue;
            }
        } else if (c == u'{' && i + 1 < line.size() && line[i + 1] == u'\\') {
            const qsizetype end = line.indexOf(QLatin1Char('}'), i);
            if (end > i) {
                i = end;
                continue;
            }
        }
        out += c;
    }
    return out;
}

class CueReader {
public:
    CueReader(bool webVtt, TextSink& sink) : webVtt_(webVtt), sink_(sink) {}

    void line(QByteArray line) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (first_) {
            first_ = false;
            if (line.startsWith("\xEF\xBB\xBF"))
                line.remove(0, 3);
            if (webVtt_ && line.startsWith("WEBVTT")) {
                skipBlock_ = true;  // the header and its settings
                return;
            }
        }
        if (line.trimmed().isEmpty()) {
            endCue();
            skipBlock_ = false;
            blockStart_ = true;
            before_.clear();
            return;
        }
        if (skipBlock_)
            return;
        if (webVtt_ && blockStart_ && !inCue_ &&
            (line.startsWith("NOTE") || line.startsWith("STYLE") || line.startsWith("REGION"))) {
            skipBlock_ = true;
            return;
        }
        blockStart_ = false;
        if (isTiming(line)) {
            // A cue number that lost its blank line before it ends the
            // previous cue's lines.
            if (inCue_ && !lines_.isEmpty() && allDigits(lines_.last()))
                lines_.removeLast();
            endCue();
            inCue_ = true;
            before_.clear();
            return;
        }
        if (inCue_)
            lines_.append(line);
        else
            before_.append(line);  // a number or identifier, or stray text
    }

    void endCue() {
        if (!lines_.isEmpty()) {
            for (const QByteArray& l : lines_) {
                sink_.text(decodeEntities(withoutTags(decodeLine(l))));
                sink_.lineBreak();
            }
            sink_.paragraphBreak();
        }
        lines_.clear();
        inCue_ = false;
    }

private:
    bool webVtt_;
    TextSink& sink_;
    bool first_ = true;
    bool skipBlock_ = false;
    bool blockStart_ = true;
    bool inCue_ = false;
    QList<QByteArray> lines_;
    QList<QByteArray> before_;
};

}  // namespace

ReaderOutcome readSubtitles(const QString& hostPath, bool webVtt, const ExtractOptions& options, TextSink& sink) {
    SystemCalls& sys = options.calls ? *options.calls : *DiskCalls::shared();
    const int fd = sys.open(DriveTable::hostBytes(hostPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReaderOutcome::failed(QStringLiteral("файл не открывается"));
    struct stat st {};
    const qint64 size = sys.fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
    CueReader cues(webVtt, sink);
    constexpr qsizetype kBlock = qsizetype(64) << 10;
    auto buffer = std::make_unique<char[]>(kBlock);
    QByteArray pending;
    qint64 read = 0;
    constexpr qsizetype kMaxLine = qsizetype(1) << 20;
    for (;;) {
        if (options.cancel && options.cancel->load(std::memory_order_relaxed)) {
            sys.close(fd);
            return ReaderOutcome::cancelled();
        }
        const ssize_t n = sys.read(fd, buffer.get(), size_t(kBlock));
        if (n < 0) {
            sys.close(fd);
            return ReaderOutcome::failed(QStringLiteral("ошибка чтения"));
        }
        if (n == 0)
            break;
        read += n;
        pending.append(buffer.get(), n);
        qsizetype start = 0;
        for (qsizetype nl; (nl = pending.indexOf('\n', start)) >= 0; start = nl + 1)
            cues.line(pending.mid(start, nl - start));
        pending.remove(0, start);
        if (pending.size() > kMaxLine) {  // no line is this long: keep memory bounded
            cues.line(pending);
            pending.clear();
        }
        if (options.progress)
            options.progress(read, std::max(size, read));
    }
    sys.close(fd);
    if (!pending.isEmpty())
        cues.line(pending);
    cues.endCue();
    return {};
}

}  // namespace quill
