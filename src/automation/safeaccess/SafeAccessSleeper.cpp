#include "automation/safeaccess/SafeAccessSleeper.h"

#include <chrono>
#include <thread>

namespace orvia::automation {

namespace {

class ThreadSleeper final : public ISafeAccessSleeper
{
public:
    void Sleep(uint32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

} // namespace

ISafeAccessSleeper& ISafeAccessSleeper::Real()
{
    static ThreadSleeper sleeper;
    return sleeper;
}

} // namespace orvia::automation
