#include "core/crash/CrashSerializer.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace orvia {

namespace {

std::atomic<int32_t> g_owner{0};

constexpr int kSliceMs = 5;

void SleepSlice()
{
    timespec delay{0, kSliceMs * 1000000L};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
}

int32_t CallerId()
{
    return static_cast<int32_t>(gettid());
}

} // namespace

CrashSerializer::Entry CrashSerializer::Enter(int boundMs)
{
    const int32_t self = CallerId();
    for (int waited = 0;; waited += kSliceMs) {
        int32_t expected = 0;
        if (g_owner.compare_exchange_strong(expected, self, std::memory_order_acq_rel))
            return Entry::Acquired;
        if (expected == self)
            return Entry::Reentered;
        if (waited >= boundMs)
            return Entry::TimedOut;
        SleepSlice();
    }
}

void CrashSerializer::Leave()
{
    int32_t self = CallerId();
    g_owner.compare_exchange_strong(self, 0, std::memory_order_acq_rel);
}

int32_t CrashSerializer::Owner()
{
    return g_owner.load(std::memory_order_acquire);
}

void CrashSerializer::ResetForTesting()
{
    g_owner.store(0, std::memory_order_release);
}

} // namespace orvia
