#include "output/playout/FramePacer.h"

#include "platform/timer/MonotonicSleep.h"

#include <cmath>

namespace orvia {

FrameRate ExactFrameRate(double rate)
{
    if (!(rate >= 1.0)) {
        rate = 29.97;
    }
    const double whole = std::round(rate);
    if (std::fabs(rate - whole) < 0.001) {
        return FrameRate{static_cast<int64_t>(whole), 1};
    }
    return FrameRate{static_cast<int64_t>(std::round(rate * 1001.0 / 1000.0)) * 1000, 1001};
}

CFramePacer::CFramePacer(FrameRate rate, bool fast) : m_rate(rate), m_fast(fast) {}

void CFramePacer::Start(Clock::time_point start)
{
    m_start = start;
}

int64_t CFramePacer::OffsetNanos(int64_t frame) const
{
    if (m_rate.numerator <= 0 || m_rate.denominator <= 0 || frame <= 0) {
        return 0;
    }
    // 128-bit product: exact for any frame count a play can reach.
    const __int128 product = static_cast<__int128>(frame) * m_rate.denominator * 1000000000;
    return static_cast<int64_t>(product / m_rate.numerator);
}

CFramePacer::Clock::time_point CFramePacer::Deadline(int64_t frame) const
{
    return m_start + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(OffsetNanos(frame)));
}

int64_t CFramePacer::WaitFor(int64_t frame) const
{
    const Clock::time_point deadline = Deadline(frame);
    if (m_fast) {
        return 0;
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(now - deadline).count();
    }
    SleepUntilMonotonic(deadline);
    return 0;
}

} // namespace orvia
