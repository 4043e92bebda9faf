#include "texts/TextSink.h"

namespace quill {
namespace {

// The length of the white space character at p[0..n) (0 when none): ASCII
// white space, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F,
// U+205F and U+3000.  U+FEFF, an invisible mark, counts as white space of
// no width: -length.
int whiteAt(const unsigned char* p, qsizetype n) {
    const unsigned char c = p[0];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
        return 1;
    if (c == 0xC2 && n >= 2 && p[1] == 0xA0)
        return 2;
    if (c == 0xE1 && n >= 3 && p[1] == 0x9A && p[2] == 0x80)
        return 3;
    if (c == 0xE2 && n >= 3) {
        if (p[1] == 0x80 && ((p[2] >= 0x80 && p[2] <= 0x8A) || p[2] == 0xA8 || p[2] == 0xA9 || p[2] == 0xAF))
            return 3;
        if (p[1] == 0x81 && p[2] == 0x9F)
            return 3;
    }
    if (c == 0xE3 && n >= 3 && p[1] == 0x80 && p[2] == 0x80)
        return 3;
    if (c == 0xEF && n >= 3 && p[1] == 0xBB && p[2] == 0xBF)
        return -3;
    return 0;
}

}  // namespace

void TextSink::put(const char* p, qsizetype n) {
    if (overflowed_)
        return;
    if (!out_.isEmpty()) {
        if (pendingBreak_ == 2)
            out_ += "\n\n";
        else if (pendingBreak_ == 1)
            out_ += '\n';
        else if (pendingSpace_)
            out_ += ' ';
    }
    pendingBreak_ = 0;
    pendingSpace_ = false;
    if (out_.size() + n > maxBytes_) {
        overflowed_ = true;
        return;
    }
    out_.append(p, n);
}

void TextSink::text(const char* utf8, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    qsizetype i = 0;
    while (i < size) {
        // A run of visible characters goes in at once.
        qsizetype j = i;
        int w = 0;
        while (j < size && (w = whiteAt(p + j, size - j)) == 0)
            ++j;
        if (j > i)
            put(utf8 + i, j - i);
        if (j >= size)
            break;
        if (w > 0)
            pendingSpace_ = true;
        i = j + (w > 0 ? w : -w);
    }
}

void TextSink::text(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    this->text(utf8.constData(), utf8.size());
}

void TextSink::preformatted(const char* utf8, qsizetype size) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        if (i == size || utf8[i] == '\n') {
            text(utf8 + start, i - start);
            if (i < size)
                lineBreak();
            start = i + 1;
        }
    }
}

void TextSink::space() {
    pendingSpace_ = true;
}

void TextSink::lineBreak() {
    if (pendingBreak_ < 1)
        pendingBreak_ = 1;
}

void TextSink::paragraphBreak() {
    pendingBreak_ = 2;
}

QByteArray TextSink::take() {
    if (!out_.isEmpty())
        out_ += '\n';
    pendingBreak_ = 0;
    pendingSpace_ = false;
    return std::move(out_);
}

}  // namespace quill
