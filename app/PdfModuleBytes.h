#pragma once
// The PDF reader's module (quillmere-pdf.so), carried inside the program as
// bytes: the first PDF loads it from them (texts/ModuleImage.h), so a start
// of the program loads neither poppler nor its libraries.

#include <cstddef>

namespace quill {

const unsigned char* pdfModuleBytes();
std::size_t pdfModuleSize();

}  // namespace quill
