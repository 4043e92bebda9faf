// The EPUB reader.  Input: container.xml, the package document and two
// content documents, separated by 0 bytes, zipped here behind the
// "mimetype" entry; or a whole zip archive (starting with "PK").
// Properties: FuzzText.h.
#include "tests/fuzz/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    const QByteArray book =
        fuzz::zipOfParts(data, size,
                         {QStringLiteral("META-INF/container.xml"), QStringLiteral("OEBPS/content.opf"),
                          QStringLiteral("OEBPS/a.xhtml"), QStringLiteral("OEBPS/b.xhtml")},
                         {"mimetype", "application/epub+zip"});
    fuzz::checkExtraction(book, TextFormat::Epub, "book.epub");
    return 0;
}
