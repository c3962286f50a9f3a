#pragma once

// IRwLock: the interface of a reader/writer lock implementation, as an
// IReadWriteLock holds one. A lock call returns true when the calling thread
// now holds the lock; an unlock returns true when it released one hold of the
// calling thread. Time-outs are in milliseconds; kRwLockInfinite waits without
// limit.

#include <cstdint>

inline constexpr uint32_t kRwLockInfinite = 0xFFFFFFFFu;

class IRwLock
{
public:
    virtual ~IRwLock() = default;

    virtual bool ReadLock(uint32_t timeoutMs) = 0;
    virtual bool ReadUnlock(uint32_t timeoutMs) = 0;
    virtual bool WriteLock(uint32_t timeoutMs) = 0;
    virtual bool WriteUnlock(uint32_t timeoutMs) = 0;
};
