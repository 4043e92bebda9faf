// The dictionary builder's readers.  The first input byte picks one:
//   0  dictd's base-64 numbers, against a plain decoding
//   1  gzip data: what unpacks packs and unpacks again to the same bytes
//   2  an article (UTF-8): the code page stand-ins, the parse, the one-line
//      rendering and the Russian equivalents
//   3  a dictd pair: NAME.index, a 0 byte, NAME.dict, read from files
#include <zlib.h>

#include <QFile>

#include "platform/Codepage1251.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tools/vocbuild/Article.h"
#include "tools/vocbuild/DictdSource.h"

namespace {

using namespace quill;
using namespace quill::vocbuild;

bool allInCodePage(const QString& s) {
    for (QChar c : s)
        if (cp1251FromChar(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray gzip(const QByteArray& plain) {
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&s, uLong(plain.size()))) + 64, Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    s.avail_in = uInt(plain.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.truncate(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

void numbers(const QByteArray& in) {
    qint64 value = -1;
    const bool ok = decodeDictdNumber(in, &value);
    static const QByteArray digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    bool valid = !in.isEmpty() && in.size() <= 8;
    qint64 expected = 0;
    for (char c : in) {
        const qsizetype d = digits.indexOf(c);
        if (d < 0)
            valid = false;
        if (valid)
            expected = expected * 64 + d;
    }
    FUZZ_CHECK(ok == valid, "accepted or refused wrongly");
    FUZZ_CHECK(!ok || value == expected, "value");
}

void unpack(const QByteArray& in) {
    const Result<QByteArray> out = gunzip(in);
    if (!out) {
        FUZZ_CHECK(!out.message().isEmpty(), "a refusal without a reason");
        return;
    }
    const Result<QByteArray> again = gunzip(gzip(*out));
    FUZZ_CHECK(again && *again == *out, "repacked data unpacks differently");
}

void article(const QByteArray& in) {
    const QString text = QString::fromUtf8(in);
    int dropped = 0;
    const QString cp = toCodePage(text, &dropped);
    FUZZ_CHECK(allInCodePage(cp), "a stand-in outside the code page");
    FUZZ_CHECK(dropped >= 0 && dropped <= text.size(), "dropped count");
    const Article a = parseArticle(cp);
    for (const Homonym& h : a.homonyms) {
        FUZZ_CHECK(!h.isEmpty(), "an empty homonym kept");
        const QString line = renderHomonym(h);
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), "line break in a line");
        FUZZ_CHECK(allInCodePage(line), "rendered text outside the code page");
        for (const Gloss& g : russianGlosses(h)) {
            FUZZ_CHECK(!g.russian.isEmpty() && g.russian == g.russian.toLower(), "gloss " + g.russian.toStdString());
            FUZZ_CHECK(g.tier >= 0 && g.tier <= 3, "tier");
        }
    }
}

void pair(const QByteArray& in) {
    const qsizetype cut = in.indexOf('\0');
    const QByteArray index = cut < 0 ? in : in.left(cut);
    const QByteArray dict = cut < 0 ? QByteArray() : in.mid(cut + 1);
    const QString folder = fuzz::scratchFolder();
    for (const auto& [name, bytes] :
         {std::pair{QStringLiteral("/src.index"), index}, std::pair{QStringLiteral("/src.dict"), dict}}) {
        QFile f(folder + name);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), "write");
    }
    const Result<std::vector<DictdArticle>> read = readDictd(folder, QStringLiteral("src"));
    FUZZ_CHECK(read || !read.message().isEmpty(), "a refusal without a message");
    if (!read)
        return;
    const std::vector<DictdArticle>& articles = *read;
    qsizetype lines = 0;
    for (QByteArray line : index.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines += line.isEmpty() ? 0 : 1;
    }
    FUZZ_CHECK(qsizetype(articles.size()) == lines && lines > 0, "one article per index line");
    for (const DictdArticle& a : articles)
        FUZZ_CHECK(a.text.size() <= dict.size(), "an article larger than the data");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray in(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
        case 0:
            numbers(in);
            break;
        case 1:
            unpack(in);
            break;
        case 2:
            article(in);
            break;
        default:
            pair(in);
            break;
    }
    return 0;
}
