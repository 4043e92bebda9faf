// The runtime library of Quillmere 4.3.  Setup copies it into the system
// folder and calls its registration entry point there.
//
// Registration checks that the library is complete and usable where it lies:
// the file it was loaded from can be found and read, it is an ELF shared
// object for this machine, and it is as long as its own headers say (a copy
// cut short fails, even though the loaded part could still run).  It keeps no
// state and writes nothing.

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

// Status codes of DllRegisterServer; 0 is success.
constexpr std::int32_t kOk = 0;
constexpr std::int32_t kNotLocated = 1;  // the library's own file cannot be found
constexpr std::int32_t kUnreadable = 2;  // it cannot be opened or read
constexpr std::int32_t kNotLibrary = 3;  // not an ELF shared object for this machine
constexpr std::int32_t kIncomplete = 4;  // shorter than its headers say

#if defined(__LP64__)
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
constexpr unsigned char kElfClass = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
constexpr unsigned char kElfClass = ELFCLASS32;
#endif

#if defined(__x86_64__)
constexpr std::uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr std::uint16_t kMachine = EM_386;
#else
constexpr std::uint16_t kMachine = EM_NONE;  // not checked
#endif

bool readAt(int fd, void* buffer, std::size_t size, off_t offset) {
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, p + done, size - done, offset + off_t(done));
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

std::int32_t checkFile(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return kUnreadable;
    Ehdr eh{};
    if (std::uint64_t(st.st_size) < sizeof eh || !readAt(fd, &eh, sizeof eh, 0))
        return kIncomplete;
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != kElfClass || eh.e_type != ET_DYN ||
        (kMachine != EM_NONE && eh.e_machine != kMachine))
        return kNotLibrary;

    // The file ends no earlier than its section header table and the file
    // contents of its program segments.
    std::uint64_t end = std::uint64_t(eh.e_shoff) + std::uint64_t(eh.e_shnum) * eh.e_shentsize;
    for (unsigned i = 0; i < eh.e_phnum; ++i) {
        Phdr ph{};
        const std::uint64_t at = std::uint64_t(eh.e_phoff) + std::uint64_t(i) * eh.e_phentsize;
        if (eh.e_phentsize < sizeof ph || at + sizeof ph > std::uint64_t(st.st_size) ||
            !readAt(fd, &ph, sizeof ph, off_t(at)))
            return kIncomplete;
        if (std::uint64_t(ph.p_offset) + ph.p_filesz > end)
            end = std::uint64_t(ph.p_offset) + ph.p_filesz;
    }
    return std::uint64_t(st.st_size) >= end ? kOk : kIncomplete;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer(void) {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname ||
        info.dli_fname[0] != '/')
        return kNotLocated;
    const int fd = ::open(info.dli_fname, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kUnreadable;
    const std::int32_t status = checkFile(fd);
    ::close(fd);
    return status;
}
