#pragma once

// Per-thread bookkeeping of the pel lock module: each thread's shared depth
// and critical-section depth over all CSharedLock objects, and the
// process-wide switch of lock statistics.

#include <cstdint>

namespace orvia::pel {

// Prepares the calling thread's slots (they start empty in every thread).
bool InitLockThreadSlots();
void AdjustThreadSharedDepth(bool increase);
void AdjustThreadLockDepth(bool increase);
long GetThreadSharedDepth();
long GetThreadLockDepth();
// Turns the counting of lock statistics on or off; returns the previous setting.
uint32_t SetLockStatistics(uint32_t enabled);
bool LockStatisticsEnabled();

} // namespace orvia::pel
