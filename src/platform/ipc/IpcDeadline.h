#pragma once

// IpcDeadline: turns a caller's time-out in milliseconds into a fixed point on
// the monotonic clock, so that a wait interrupted by a signal (EINTR) or woken
// without its condition resumes with the time that is left, not a fresh
// time-out. A negative time-out means "wait for ever".

#include <chrono>
#include <ctime>

namespace orvia {

class IpcDeadline
{
public:
    explicit IpcDeadline(int timeoutMs)
        : m_infinite(timeoutMs < 0)
        , m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs))
    {
    }

    bool IsInfinite() const { return m_infinite; }

    // Milliseconds left for poll(): -1 for ever, otherwise >= 0, rounded up so
    // that a caller never spins on a zero time-out before the end is reached.
    int RemainingMs() const
    {
        if (m_infinite)
            return -1;
        const auto left = m_end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return 0;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        return ms > 0x7fffffff ? 0x7fffffff : static_cast<int>(ms);
    }

    bool Expired() const { return !m_infinite && std::chrono::steady_clock::now() >= m_end; }

    // The end as an absolute time on `clock` (CLOCK_MONOTONIC or CLOCK_REALTIME),
    // for the wait calls that take an absolute deadline.
    timespec AbsoluteOn(clockid_t clock) const
    {
        timespec now{};
        clock_gettime(clock, &now);
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
            m_end - std::chrono::steady_clock::now());
        const long long leftNs = left.count() > 0 ? left.count() : 0;
        long long sec = now.tv_sec + leftNs / 1000000000LL;
        long long nsec = now.tv_nsec + leftNs % 1000000000LL;
        if (nsec >= 1000000000LL) {
            ++sec;
            nsec -= 1000000000LL;
        }
        timespec result{};
        result.tv_sec = static_cast<time_t>(sec);
        result.tv_nsec = static_cast<long>(nsec);
        return result;
    }

private:
    bool m_infinite;
    std::chrono::steady_clock::time_point m_end;
};

} // namespace orvia
