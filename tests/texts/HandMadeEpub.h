#pragma once
// A small EPUB made by hand for the tests: its spine puts the archive's last
// chapter first, with a navigation document, a non-linear cover, a script,
// in-page navigation lists and the HTML entities that XHTML books use
// without a DTD.  Its text is kHandMadeEpubText.

#include "tests/texts/ZipWriter.h"

namespace quill::test {

inline const char* const kXhtmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
    "<head><title>Not shown</title><style>p{}</style></head><body>";

// An EPUB whose spine puts the archive's last chapter first, with a
// navigation document, a non-linear cover, a script, an in-page table of
// contents and the HTML entities that XHTML books use without a DTD.
inline std::vector<ZipEntry> handMadeEpub() {
    const QByteArray opf =
        "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
        "<manifest><item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>"
        "<item id=\"cover\" href=\"cover.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"a\" href=\"text/chapter%20a.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"b\" href=\"text/b.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"css\" href=\"s.css\" media-type=\"text/css\"/></manifest>"
        "<spine><itemref idref=\"cover\" linear=\"no\"/><itemref idref=\"nav\"/><itemref idref=\"b\"/>"
        "<itemref idref=\"a\"/></spine></package>";
    const QByteArray nav =
        QByteArray(kXhtmlHead) + "<nav epub:type=\"toc\"><ol><li>Contents entry</li></ol></nav></body></html>";
    const QByteArray a = QByteArray(kXhtmlHead) +
                         "<h1>Second part</h1><p>Caf&eacute;&nbsp;owners don&rsquo;t sleep &amp; smile.</p>"
                         "<script>var x = 'script words';</script></body></html>";
    const QByteArray b =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><body>"
        "<nav epub:type=\"landmarks\"><a>Landmark entry</a></nav>"
        "<h1>First part</h1><p>The <em>quick</em> fox&nbsp;runs</p><p>Then it stops.</p></body></html>";
    return {{QStringLiteral("mimetype"), "application/epub+zip", true},
            {QStringLiteral("META-INF/container.xml"),
             "<?xml version=\"1.0\"?><container version=\"1.0\" "
             "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
             "full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>"},
            {QStringLiteral("OEBPS/content.opf"), opf},
            {QStringLiteral("OEBPS/nav.xhtml"), nav},
            {QStringLiteral("OEBPS/cover.xhtml"), QByteArray(kXhtmlHead) + "<p>Cover words</p></body></html>"},
            {QStringLiteral("OEBPS/text/chapter a.xhtml"), a},
            {QStringLiteral("OEBPS/text/b.xhtml"), b}};
}

inline const char* const kHandMadeEpubText =
    "First part\n\nThe quick fox runs\n\nThen it stops.\n\nSecond part\n\n"
    "Caf\xC3\xA9 owners don\xE2\x80\x99t sleep & smile.\n";

}  // namespace quill::test
