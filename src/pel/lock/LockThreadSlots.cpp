#include "pel/lock/LockThreadSlots.h"

#include <atomic>

namespace orvia::pel {

namespace {

thread_local long t_sharedDepth = 0;
thread_local long t_lockDepth = 0;
std::atomic<uint32_t> g_statistics{0};

} // namespace

bool InitLockThreadSlots()
{
    t_sharedDepth = 0;
    t_lockDepth = 0;
    return true;
}

void AdjustThreadSharedDepth(bool increase)
{
    t_sharedDepth += increase ? 1 : -1;
}

void AdjustThreadLockDepth(bool increase)
{
    t_lockDepth += increase ? 1 : -1;
}

long GetThreadSharedDepth()
{
    return t_sharedDepth;
}

long GetThreadLockDepth()
{
    return t_lockDepth;
}

uint32_t SetLockStatistics(uint32_t enabled)
{
    return g_statistics.exchange(enabled);
}

bool LockStatisticsEnabled()
{
    return g_statistics.load() != 0;
}

} // namespace orvia::pel
