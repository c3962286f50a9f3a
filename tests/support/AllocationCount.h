#pragma once

// Counts the heap allocations of the calling thread while it lives: every
// operator new, malloc, calloc and realloc the program's own code makes
// (Qt's strings and containers allocate through malloc), not those made
// inside the OpenGL driver (whose per-frame bookkeeping is the driver's,
// also where its C++ code uses the program's operator new).
// With ORVIA_ALLOC_TRACE set, each counted allocation also prints its call
// stack on standard error, to find where it comes from. A test program
// that uses it has the program's allocation functions replaced
// (AllocationCount.cpp); one counter at a time.

#include <cstdint>

namespace orvia::test {

class AllocationCount
{
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    int64_t Counted() const;
};

} // namespace orvia::test
