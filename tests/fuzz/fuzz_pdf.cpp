// The PDF reader (poppler).  Input: the PDF file.  Properties: FuzzText.h.
#include "tests/fuzz/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    fuzz::checkExtraction(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), TextFormat::Pdf,
                          "book.pdf");
    return 0;
}
