#include "frequency/PlainText.h"

#include <QStringDecoder>
#include <cstring>

#include "platform/Codepage1251.h"

namespace quill {
namespace {

// The length of the valid UTF-8 sequence at `i` (1 for ASCII), or 0 when the
// byte there starts none: a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, or a sequence cut off at the end.
int sequenceAt(const unsigned char* p, qsizetype i, qsizetype n) {
    const unsigned char c = p[i];
    auto cont = [&](qsizetype k) { return k < n && (p[k] & 0xC0) == 0x80; };
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2))
            return 0;
        const unsigned char c1 = p[i + 1];
        return (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) ? 0 : 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3))
            return 0;
        const unsigned char c1 = p[i + 1];
        return (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90) ? 0 : 4;
    }
    return 0;
}

// Skips plain ASCII eight bytes at a time.
qsizetype skipAscii(const unsigned char* p, qsizetype i, qsizetype n) {
    while (i + 8 <= n) {
        quint64 eight;
        std::memcpy(&eight, p + i, 8);
        if (eight & 0x8080808080808080ull)
            break;
        i += 8;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

struct Census {
    qint64 sequences = 0;  // valid sequences of two bytes or more
    qint64 invalid = 0;    // bytes that start none
    // The reading decodePlainText takes: code page 1251 throughout.
    bool cp1251() const { return invalid > sequences; }
};

Census censusOf(const unsigned char* p, qsizetype n) {
    Census c;
    for (qsizetype i = skipAscii(p, 0, n); i < n; i = skipAscii(p, i, n)) {
        const int k = sequenceAt(p, i, n);
        if (k == 0) {
            ++c.invalid;
            ++i;
        } else {
            ++c.sequences;
            i += k;
        }
    }
    return c;
}

}  // namespace

bool decodesByteForByte(QByteArrayView bytes) {
    const Census c = censusOf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return c.cp1251() || (c.invalid == 0 && c.sequences == 0);
}

QString decodePlainText(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    const Census census = censusOf(p, n);
    if (census.cp1251())
        return cp1251ToText(bytes);

    QString text;
    if (census.invalid == 0) {
        text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless).decode(bytes);
    } else {
        // Runs of valid UTF-8 decoded whole, each invalid byte on its own.
        text.reserve(n);
        qsizetype run = 0;
        for (qsizetype i = skipAscii(p, 0, n); i < n; i = skipAscii(p, i, n)) {
            const int k = sequenceAt(p, i, n);
            if (k > 0) {
                i += k;
                continue;
            }
            text += QString::fromUtf8(bytes.sliced(run, i - run));
            text += cp1251ToText(bytes.sliced(i, 1));
            run = ++i;
        }
        text += QString::fromUtf8(bytes.sliced(run));
    }
    // The decoder keeps a byte-order mark as U+FEFF.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

}  // namespace quill
