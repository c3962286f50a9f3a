#include "output/virtual/SharedFrameLead.h"

#include <chrono>

namespace orvia {

void CSharedFrameLead::Start()
{
    std::lock_guard lock(m_aheadLock);
    m_on = true;
    m_holding = false;
    m_ahead = 0;
}

void CSharedFrameLead::Stop()
{
    {
        std::lock_guard lock(m_aheadLock);
        m_on = false;
        m_holding = false;
        m_ahead = 0;
    }
    m_room.notify_all();
}

bool CSharedFrameLead::HasRoom() const
{
    return !m_on || !m_holding;
}

bool CSharedFrameLead::WaitForRoom(uint32_t timeoutMs)
{
    std::unique_lock lock(m_aheadLock);
    if (m_on && m_ahead >= kMostAhead)
        m_holding = true;
    return HasRoom() || m_room.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return HasRoom(); });
}

void CSharedFrameLead::NoneQueued()
{
    {
        std::lock_guard lock(m_aheadLock);
        m_ahead = 0;
        m_holding = false;
    }
    m_room.notify_all();
}

bool CSharedFrameLead::Queued()
{
    std::lock_guard lock(m_aheadLock);
    if (m_on)
        ++m_ahead;
    return m_on;
}

bool CSharedFrameLead::HasSpareFrame() const
{
    std::lock_guard lock(m_aheadLock);
    return m_on && m_ahead > kNextDue;
}

void CSharedFrameLead::Published()
{
    bool wake = false;
    {
        std::lock_guard lock(m_aheadLock);
        if (m_ahead > 0)
            --m_ahead;
        // Only the publish that leaves kResumeAt wakes a held renderer: it
        // then draws the next frames in one go.
        wake = m_holding && m_ahead <= kResumeAt;
        if (wake)
            m_holding = false;
    }
    if (wake)
        m_room.notify_all();
}

} // namespace orvia
