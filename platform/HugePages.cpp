/*
 * Maps anonymous read-write memory that starts on a huge-page boundary and advises the kernel to
 * back it with huge pages; unmapHuge releases such a run, given the same byte count.
 */
#include "platform/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace quill {

void* mapHuge(std::size_t bytes) {
    // Over-sized by one huge page, then trimmed to the aligned run.
    void* raw = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // Rounds start up to the next multiple of kHugePage, which the mask requires to be a power of
    // two.
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + bytes + kHugePage;
    // The trimmed head and tail together always come to one kHugePage, so exactly bytes stay
    // mapped.
    if (end > aligned + bytes)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void unmapHuge(void* p, std::size_t bytes) {
    if (p)
        ::munmap(p, bytes);
}

}  // namespace quill
