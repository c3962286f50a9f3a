#pragma once

// ISafeAccessSleeper: how a safe-access proxy waits between tries of its
// lock. The proxies sleep for real; tests give a proxy a sleeper that
// counts the waits instead of timing them.

#include <cstdint>

namespace orvia::automation {

class ISafeAccessSleeper
{
public:
    virtual ~ISafeAccessSleeper() = default;
    virtual void Sleep(uint32_t milliseconds) = 0;

    // The sleeper that sleeps the calling thread.
    static ISafeAccessSleeper& Real();
};

} // namespace orvia::automation
