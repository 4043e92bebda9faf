// The HTML and XHTML readers.  Input: a first byte choosing libxml2's HTML
// reader (even) or its XML reader (odd), then the page.
// Properties: FuzzText.h.
#include "tests/fuzz/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    if (size == 0)
        return 0;
    const bool xhtml = data[0] & 1;
    fuzz::checkExtraction(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)),
                          xhtml ? TextFormat::Xhtml : TextFormat::Html, xhtml ? "page.xhtml" : "page.html");
    return 0;
}
