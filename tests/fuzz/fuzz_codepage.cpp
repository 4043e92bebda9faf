// Code page 1251 both ways.  Input: bytes, read once as code page text and
// once as 16-bit characters.
//
// Properties: every byte becomes one character and comes back unchanged;
// every character the code page holds comes back unchanged, every other one
// becomes the replacement (or is skipped) and is counted.
#include "platform/Codepage1251.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = cp1251ToText(bytes);
    FUZZ_CHECK(text.size() == bytes.size(), "one character per byte");
    for (qsizetype i = 0; i < bytes.size(); ++i)
        FUZZ_CHECK(text.at(i).unicode() == cp1251ToChar(quint8(bytes[i])), "character of a byte");
    int unmapped = -1;
    FUZZ_CHECK(textToCp1251(text, Unmappable::Replace, '?', &unmapped) == bytes && unmapped == 0, "bytes round trip");

    QString chars;
    for (size_t i = 0; i + 1 < size; i += 2)
        chars.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
    int missing = 0;
    const QByteArray replaced = textToCp1251(chars, Unmappable::Replace, '?', &missing);
    int skippedCount = 0;
    const QByteArray skipped = textToCp1251(chars, Unmappable::Skip, ' ', &skippedCount);
    // One byte per character; a surrogate pair is one character.
    int seen = 0;
    qsizetype at = 0;
    for (qsizetype i = 0; i < chars.size(); ++i, ++at) {
        FUZZ_CHECK(at < replaced.size(), "fewer bytes than characters");
        const int b = cp1251FromChar(chars.at(i).unicode());
        if (b < 0) {
            ++seen;
            FUZZ_CHECK(replaced.at(at) == '?', "replacement");
            if (chars.at(i).isHighSurrogate() && i + 1 < chars.size() && chars.at(i + 1).isLowSurrogate())
                ++i;
        } else {
            FUZZ_CHECK(b <= 255 && quint8(replaced.at(at)) == b, "byte of a character");
            FUZZ_CHECK(cp1251ToChar(quint8(b)) == chars.at(i).unicode(), "character round trip");
        }
    }
    FUZZ_CHECK(at == replaced.size(), "more bytes than characters");
    FUZZ_CHECK(seen == missing, "unmapped count");
    FUZZ_CHECK(missing == skippedCount && skipped.size() == replaced.size() - missing, "skipped characters");
    return 0;
}
