#pragma once

// CFramePacer: the frame clock of an output. The rate is an exact fraction
// (30000/1001, 25, 50, 60000/1001 frames a second) and the deadline of frame
// n is the start time plus n * denominator / numerator seconds, computed in
// whole nanoseconds from the frame count every time: no rounded period is
// ever added up, so a play of any length does not drift.
//
// WaitFor sleeps until a frame's deadline on the monotonic clock (an
// absolute sleep). In fast mode it never sleeps: the frames follow each
// other as fast as the caller renders them, with the same deadlines, which
// is what tests and soak runs use.

#include <chrono>
#include <cstdint>

namespace orvia {

struct FrameRate
{
    int64_t numerator = 30000;
    int64_t denominator = 1001;
    double ToDouble() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
    friend bool operator==(const FrameRate&, const FrameRate&) = default;
};

// The exact rate of a nominal frame rate: a whole rate stays whole (25,
// 50), others are the 1000/1001 rates (29.97 is 30000/1001, 59.94 is
// 60000/1001). A rate below 1 is taken as 29.97.
FrameRate ExactFrameRate(double nominal);

class CFramePacer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit CFramePacer(FrameRate rate = {}, bool fast = false);

    FrameRate GetRate() const { return m_rate; }
    void SetRate(FrameRate rate) { m_rate = rate; }
    bool IsFast() const { return m_fast; }
    void SetFast(bool fast) { m_fast = fast; }

    // Frame 0's deadline is `start`.
    void Start(Clock::time_point start);
    void Start() { Start(Clock::now()); }
    Clock::time_point GetStart() const { return m_start; }

    // Nanoseconds from the start to frame n's deadline (exact, truncated).
    int64_t OffsetNanos(int64_t frame) const;
    Clock::time_point Deadline(int64_t frame) const;

    // Waits for frame n's deadline (not in fast mode). Answers how late the
    // call came, in nanoseconds (0 when it was in time).
    int64_t WaitFor(int64_t frame) const;

private:
    FrameRate m_rate;
    bool m_fast;
    Clock::time_point m_start{};
};

} // namespace orvia
