#include "app/PdfModuleBytes.h"

// The module file's bytes, put into the program's read-only data by the
// assembler when this file is compiled (the build names the file).  They
// stay on disk until a PDF is opened: nothing reads them before.
asm(".pushsection .rodata.quillmere_pdf_module, \"a\"\n"
    ".balign 64\n"
    ".globl quillmere_pdf_module\n"
    ".hidden quillmere_pdf_module\n"
    "quillmere_pdf_module:\n"
    ".incbin \"" QUILL_PDF_MODULE
    "\"\n"
    ".globl quillmere_pdf_module_end\n"
    ".hidden quillmere_pdf_module_end\n"
    "quillmere_pdf_module_end:\n"
    ".popsection\n");

extern "C" {
extern const unsigned char quillmere_pdf_module[];
extern const unsigned char quillmere_pdf_module_end[];
}

namespace quill {

const unsigned char* pdfModuleBytes() {
    return quillmere_pdf_module;
}

std::size_t pdfModuleSize() {
    return std::size_t(quillmere_pdf_module_end - quillmere_pdf_module);
}

}  // namespace quill
