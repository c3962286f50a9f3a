// The refusal of one allocation a test asks for (see FailingAllocation.h).
// The program's operator new of the suites that link the allocation
// counter (AllocationCount.cpp) asks here first whether to refuse.

#include "support/FailingAllocation.h"

#include <new>

namespace failing_allocation {

thread_local bool t_failNext = false;
thread_local bool t_failed = false;

} // namespace failing_allocation

namespace orvia::test {

bool CanFailAllocations()
{
#ifdef ORVIA_SANITIZED
    return false;
#else
    return true;
#endif
}

FailNextAllocation::FailNextAllocation()
{
    failing_allocation::t_failed = false;
    failing_allocation::t_failNext = true;
}

FailNextAllocation::~FailNextAllocation()
{
    failing_allocation::t_failNext = false;
}

bool FailNextAllocation::Failed() const
{
    return failing_allocation::t_failed;
}

void RefuseAllocationIfAsked()
{
    if (!failing_allocation::t_failNext)
        return;
    failing_allocation::t_failNext = false;
    failing_allocation::t_failed = true;
    throw std::bad_alloc();
}

} // namespace orvia::test
