// The DOCX and ODT readers.  Input: a first byte choosing DOCX (even) or
// ODT (odd), then the document's parts separated by 0 bytes (DOCX:
// word/document.xml, word/footnotes.xml; ODT: content.xml,
// META-INF/manifest.xml), zipped here; or a whole zip archive after the
// first byte.  Properties: FuzzText.h.
#include "tests/fuzz/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    if (size == 0)
        return 0;
    const bool odt = data[0] & 1;
    const QByteArray document =
        odt ? fuzz::zipOfParts(data + 1, size - 1,
                               {QStringLiteral("content.xml"), QStringLiteral("META-INF/manifest.xml")},
                               {"mimetype", "application/vnd.oasis.opendocument.text"})
            : fuzz::zipOfParts(data + 1, size - 1,
                               {QStringLiteral("word/document.xml"), QStringLiteral("word/footnotes.xml")});
    fuzz::checkExtraction(document, odt ? TextFormat::Odt : TextFormat::Docx, odt ? "doc.odt" : "doc.docx");
    return 0;
}
