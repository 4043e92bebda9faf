// Finds the PDF reader (PdfModule.cpp): linked into the running program, or
// the module lib/quillmere/quillmere-pdf.so beside the companion's module,
// or ../lib/quillmere from the program's folder, loaded on the first PDF.
#include <dlfcn.h>
#include <unistd.h>

#include <QFileInfo>
#include <mutex>

#include "texts/Readers.h"

#ifdef QUILL_PDF_BUILTIN
extern "C" void quillmereReadPdf(const QString& hostPath, const quill::ExtractOptions& options, quill::TextSink& sink,
                                 quill::ReaderOutcome* outcome);
#endif

namespace quill {
namespace {

using PdfReader = void (*)(const QString&, const ExtractOptions&, TextSink&, ReaderOutcome*);

constexpr const char* kSymbol = "quillmereReadPdf";

// The folders of the running program and of the object this code is in.
QStringList folders() {
    QStringList out;
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&folders), &info) && info.dli_fname)
        out.append(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath());
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0)
        out.append(QFileInfo(QString::fromLocal8Bit(exe, int(n))).absolutePath());
    return out;
}

PdfReader findReader() {
#ifdef QUILL_PDF_BUILTIN
    return &quillmereReadPdf;
#else
    if (void* own = dlsym(RTLD_DEFAULT, kSymbol))
        return reinterpret_cast<PdfReader>(own);
    for (const QString& folder : folders()) {
        for (const QString& candidate : {folder + QStringLiteral("/quillmere-pdf.so"),
                                         folder + QStringLiteral("/../lib/quillmere/quillmere-pdf.so")}) {
            if (!QFileInfo::exists(candidate))
                continue;
            if (void* module = dlopen(candidate.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL)) {
                if (void* reader = dlsym(module, kSymbol))
                    return reinterpret_cast<PdfReader>(reader);
                dlclose(module);
            }
        }
    }
    return nullptr;
#endif
}

}  // namespace

ReaderOutcome readPdf(const QString& hostPath, const ExtractOptions& options, TextSink& sink) {
    static std::once_flag once;
    static PdfReader reader = nullptr;
    std::call_once(once, [] { reader = findReader(); });
    if (!reader)
        return ReaderOutcome::failed(
            QStringLiteral("не найден модуль чтения PDF (quillmere-pdf.so): переустановите программу"));
    ReaderOutcome outcome;
    reader(hostPath, options, sink, &outcome);
    return outcome;
}

}  // namespace quill
