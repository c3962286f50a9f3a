#pragma once

// CPlayTimingStats: the per-frame timing of a canvas playback: the last
// frame's time, a running average ((average + last) / 2, the first frame
// taken as it is) and the longest, in milliseconds, each -1 until measured,
// and the frame rates they give (1000 / time). Start and Stop bracket one
// frame; Accumulate adds the last time to the average and the longest.
//
// The canvas play thread measures; any thread may read (one lock guards
// the times).

#include <chrono>
#include <cstdint>
#include <mutex>

namespace orvia {

class CPlayTimingStats
{
public:
    CPlayTimingStats() = default;

    void Start();
    void Stop();
    // The three times back to -1, the timer stopped.
    void Reset();
    void Accumulate();
    bool IsRunning() const;

    float GetLastMs() const;
    float GetAverageMs() const;
    float GetLongestMs() const;
    // 1000 / time; 0 while the time is not measured.
    float GetLastRate() const { return RateOf(GetLastMs()); }
    float GetAverageRate() const { return RateOf(GetAverageMs()); }
    float GetLowestRate() const { return RateOf(GetLongestMs()); }

private:
    static float RateOf(float ms) { return ms > 0.0f ? 1000.0f / ms : 0.0f; }

    mutable std::mutex m_lock; // guards every field below
    std::chrono::steady_clock::time_point m_started{};
    float m_lastMs = -1.0f;
    float m_averageMs = -1.0f;
    float m_longestMs = -1.0f;
    bool m_running = false;
};

} // namespace orvia
