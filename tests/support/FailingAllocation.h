#pragma once

// The next operator new of the calling thread throws std::bad_alloc: the
// exception a scene manager's guarded steps meet when memory runs out, made
// to happen at the step a test chooses. Other threads allocate as usual.
// Only in the suites that link the allocation counter (their program's
// operator new is replaced, AllocationCount.cpp), and not in the sanitized
// builds, whose allocator the program cannot replace.

namespace orvia::test {

// True when this build can fail an allocation on request.
bool CanFailAllocations();

// Called first by the program's operator new: throws std::bad_alloc when
// the calling thread asked for its next allocation to fail.
void RefuseAllocationIfAsked();

// Armed while it lives; the failure happens once at most.
class FailNextAllocation
{
public:
    FailNextAllocation();
    ~FailNextAllocation();
    FailNextAllocation(const FailNextAllocation&) = delete;
    FailNextAllocation& operator=(const FailNextAllocation&) = delete;
    // True once an allocation has been refused.
    bool Failed() const;
};

} // namespace orvia::test
