#pragma once
// A module carried inside the program as bytes (the PDF reader, so that the
// program does not load poppler and its libraries at every start, and yet
// reads a PDF wherever it is copied alone).  Linux only: the bytes become an
// anonymous in-memory file that the dynamic loader opens.

#include <cstddef>

#include "platform/Outcome.h"

namespace quill {

/// Loads the shared object whose bytes are `bytes`: its handle for dlsym, or
/// the loader's reason.
Result<void*> loadModuleFromMemory(const unsigned char* bytes, std::size_t size);

/// The bytes of quillmere-pdf.so that the program carries: the first PDF
/// loads its reader from them rather than from a module file.  Called once
/// before the first PDF; the bytes stay for the program's whole run.
void carryPdfModule(const unsigned char* bytes, std::size_t size);

}  // namespace quill
