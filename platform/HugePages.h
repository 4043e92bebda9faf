#pragma once
// Memory of its own for a large buffer that is read at random or in one long
// pass (a dictionary file, the dictionary table, the word tally): an
// anonymous mapping aligned to 2 MiB and marked for huge pages, so filling
// it costs a few page faults and reading it few TLB misses, where 4 KiB
// pages would cost one fault each (expensive under virtualisation).  The
// memory comes zero-filled and is given back whole with unmapHuge.

#include <cstddef>

namespace quill {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

/// A mapping of at least `bytes` (> 0) bytes at a 2 MiB boundary, or
/// nullptr when the system has no room for it.
void* mapHuge(std::size_t bytes);
/// Gives back a mapping of mapHuge(bytes).
void unmapHuge(void* p, std::size_t bytes);

}  // namespace quill
