#pragma once

// The process-heap report for memory diagnosis: "PROCESS_HEAP_LOG<n>.txt" in
// a folder, one block per heap of the C library's allocator (its arenas)
// with the committed, uncommitted, reserved and uncommitted-range bytes, then
// the totals. The report goes into the user's own runtime folder (mode 0700),
// never into the shared temporary folder where another user could plant a
// link under the predictable name; the file itself is never followed through
// a link.

#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

// One heap as the allocator describes it.
struct HeapUsage
{
    int64_t number = 0;
    int64_t committed = 0;
    int64_t uncommitted = 0;
    int64_t reserved = 0;
    int64_t uncommittedRange = 0;
};

// The heaps of the allocator's statistics text (malloc_info's XML): each
// "heap" element gives its system bytes, free bytes and address space.
// Text it does not understand gives no heaps.
std::vector<HeapUsage> ParseAllocatorHeaps(const std::string& statistics);
// The process's heaps now.
std::vector<HeapUsage> ProcessHeaps();

// Writes `text` into a new file at `path`, created exclusively with mode
// 0600 and never through a link; false when the file could not be made.
// The diagnostic reports share it.
bool WriteNewPrivateFile(const std::string& path, const std::string& text);

// Writes the report of `heaps` as a new file "<folder>/PROCESS_HEAP_LOG<counter>.txt"
// (never over one that is there) and answers its name (also when the file could not be made, as the caller
// then reports the name it tried). `when` is the local time text.
std::string WriteProcessHeapReport(const std::string& folder, int32_t counter, const std::vector<HeapUsage>& heaps,
                                   const std::string& when);

} // namespace orvia
