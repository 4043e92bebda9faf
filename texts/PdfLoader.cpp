// Finds the PDF reader (PdfModule.cpp) on the first PDF: linked in (the
// fuzzing build), the module's bytes that the program carries
// (ModuleImage.h), or the module lib/quillmere/quillmere-pdf.so beside the
// companion's module or in ../lib/quillmere from the program's folder.
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "texts/ModuleImage.h"
#include "texts/Readers.h"

#ifdef QUILL_PDF_BUILTIN
extern "C" void quillmereReadPdf(const QString& hostPath, const quill::ExtractOptions& options, quill::TextSink& sink,
                                 quill::ReaderOutcome* outcome);
#endif

namespace quill {
namespace {

using PdfReader = void (*)(const QString&, const ExtractOptions&, TextSink&, ReaderOutcome*);

constexpr const char* kSymbol = "quillmereReadPdf";

// The module's bytes the program carries (carryPdfModule); none in the
// companion and the tests.
const unsigned char* carried = nullptr;
std::size_t carriedSize = 0;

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
    if (carried) {
        if (Result<void*> module = loadModuleFromMemory(carried, carriedSize)) {
            if (void* reader = dlsym(*module, kSymbol))
                return reinterpret_cast<PdfReader>(reader);
            dlclose(*module);
        }
    }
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

Result<void*> loadModuleFromMemory(const unsigned char* bytes, std::size_t size) {
    const int fd = ::memfd_create("quillmere-module", MFD_CLOEXEC);
    if (fd < 0)
        return Outcome::failure(QString::fromLocal8Bit(std::strerror(errno)));
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return Outcome::failure(QString::fromLocal8Bit(std::strerror(error)));
        }
        written += std::size_t(n);
    }
    // The loader maps the file through its descriptor's name; the mapping
    // outlives the descriptor.
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(fd);
    void* module = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    if (!module)
        return Outcome::failure(QString::fromLocal8Bit(dlerror()));
    return module;
}

void carryPdfModule(const unsigned char* bytes, std::size_t size) {
    carried = bytes;
    carriedSize = size;
}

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
