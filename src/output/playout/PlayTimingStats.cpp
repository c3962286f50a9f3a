#include "output/playout/PlayTimingStats.h"

#include <algorithm>

namespace orvia {

void CPlayTimingStats::Start()
{
    std::lock_guard lock(m_lock);
    m_started = std::chrono::steady_clock::now();
    m_running = true;
}

void CPlayTimingStats::Stop()
{
    std::lock_guard lock(m_lock);
    if (!m_running)
        return;
    m_lastMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - m_started).count();
    m_running = false;
}

void CPlayTimingStats::Reset()
{
    std::lock_guard lock(m_lock);
    m_running = false;
    m_lastMs = -1.0f;
    m_averageMs = -1.0f;
    m_longestMs = -1.0f;
}

void CPlayTimingStats::Accumulate()
{
    std::lock_guard lock(m_lock);
    if (m_lastMs < 0.0f)
        return;
    m_averageMs = m_averageMs < 0.0f ? m_lastMs : (m_averageMs + m_lastMs) / 2.0f;
    m_longestMs = std::max(m_longestMs, m_lastMs);
}

bool CPlayTimingStats::IsRunning() const
{
    std::lock_guard lock(m_lock);
    return m_running;
}

float CPlayTimingStats::GetLastMs() const
{
    std::lock_guard lock(m_lock);
    return m_lastMs;
}

float CPlayTimingStats::GetAverageMs() const
{
    std::lock_guard lock(m_lock);
    return m_averageMs;
}

float CPlayTimingStats::GetLongestMs() const
{
    std::lock_guard lock(m_lock);
    return m_longestMs;
}

} // namespace orvia
