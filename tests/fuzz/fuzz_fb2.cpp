// The FB2 reader, plain and zipped.  Input: a first byte choosing a plain
// .fb2 (even) or one inside a zip archive (odd), then the book.
// Properties: FuzzText.h.
#include "tests/fuzz/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        const QByteArray zipped = fuzz::zipOfParts(data + 1, size - 1, {QStringLiteral("book.fb2")});
        fuzz::checkExtraction(zipped, TextFormat::Fb2Zip, "book.fb2.zip");
    } else {
        fuzz::checkExtraction(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)), TextFormat::Fb2,
                              "book.fb2");
    }
    return 0;
}
