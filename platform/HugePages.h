#pragma once
// Memory of its own for a large buffer that is read at random or in one long
// pass (a dictionary file, the dictionary table, the word tally): an
// anonymous mapping aligned to 2 MiB and marked for huge pages, so filling
// it costs a few page faults and reading it few TLB misses, where 4 KiB
// pages would cost one fault each (expensive under virtualisation).  The
// memory comes zero-filled and is given back whole with unmapHuge.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace quill {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

/// A mapping of at least `bytes` (> 0) bytes at a 2 MiB boundary, or
/// nullptr when the system has no room for it.
void* mapHuge(std::size_t bytes);
/// Gives back a mapping of mapHuge(bytes).
void unmapHuge(void* p, std::size_t bytes);

}  // namespace quill

namespace quill {

/// An allocator for containers that grow to megabytes and are filled once
/// (a tally's spellings, a ranking): blocks of a huge page or more come from
/// mapHuge, so filling them costs a fault per 2 MiB rather than per 4 KiB;
/// smaller ones from the ordinary heap.
template <class T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) {}
    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        void* p = bytes < kHugePage ? std::malloc(bytes ? bytes : 1) : mapHuge(mapped(bytes));
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage)
            std::free(p);
        else
            unmapHuge(p, mapped(bytes));
    }
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const {
        return true;
    }

private:
    // Whole huge pages: a tail of small pages would be filled at a fault
    // per 4 KiB (a few hundred for a block of some megabytes).
    static std::size_t mapped(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
};

}  // namespace quill
