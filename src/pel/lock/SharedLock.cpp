#include "pel/lock/SharedLock.h"

#include "pel/lock/LockThreadSlots.h"
#include "pel/object/LiveCounters.h"

#include <algorithm>
#include <atomic>

namespace orvia::pel {

namespace {

std::atomic<long> g_sharedOperations{0};
std::atomic<long> g_exclusiveAcquisitions{0};
std::atomic<long> g_upgrades{0};

void Count(std::atomic<long>& counter)
{
    if (LockStatisticsEnabled())
        ++counter;
}

} // namespace

CSharedLock::CSharedLock()
{
    ++GetLiveCounters().sharedLocks;
}

CSharedLock::~CSharedLock()
{
    --GetLiveCounters().sharedLocks;
}

void CSharedLock::Enter(Guard& guard)
{
    const auto self = std::this_thread::get_id();
    m_changed.wait(guard, [&] { return m_ownerDepth == 0 || m_owner == self; });
    m_owner = self;
    ++m_ownerDepth;
    AdjustThreadLockDepth(true);
}

void CSharedLock::Leave(Guard&)
{
    if (m_ownerDepth == 0 || m_owner != std::this_thread::get_id())
        return;
    AdjustThreadLockDepth(false);
    if (--m_ownerDepth == 0) {
        m_owner = std::thread::id();
        m_changed.notify_all();
    }
}

template <typename Ready>
void CSharedLock::WaitOutside(Guard& guard, Ready ready)
{
    const auto self = std::this_thread::get_id();
    const long depth = m_ownerDepth;
    m_ownerDepth = 0;
    m_owner = std::thread::id();
    m_changed.notify_all();
    m_changed.wait(guard, [&] { return ready() && (m_ownerDepth == 0 || m_owner == self); });
    m_owner = self;
    m_ownerDepth = depth;
}

void CSharedLock::WaitForHandOff(Guard& guard)
{
    const auto self = std::this_thread::get_id();
    if (m_handOff && m_handOffTo != self)
        WaitOutside(guard, [&] { return !m_handOff || m_handOffTo == self; });
}

long CSharedLock::SharedOf(std::thread::id thread) const
{
    const auto it = m_threadShared.find(thread);
    return it == m_threadShared.end() ? 0 : it->second;
}

void CSharedLock::DropShared()
{
    const auto self = std::this_thread::get_id();
    const auto it = m_threadShared.find(self);
    if (it == m_threadShared.end())
        return; // not held by this thread: nothing to release
    --m_sharedCount;
    if (--it->second == 0)
        m_threadShared.erase(it);
    AdjustThreadSharedDepth(false);
}

void CSharedLock::HandOffIfReady()
{
    if (m_handOff || m_upgraders.empty())
        return;
    const auto next = m_upgraders.front();
    if (m_sharedCount == SharedOf(next)) {
        m_handOff = true;
        m_handOffTo = next;
    }
    m_changed.notify_all();
}

void CSharedLock::Lock()
{
    Guard guard(m_state);
    Enter(guard);
}

void CSharedLock::Unlock()
{
    Guard guard(m_state);
    Leave(guard);
}

void CSharedLock::LockShared(bool acquire)
{
    Guard guard(m_state);
    Enter(guard);
    WaitForHandOff(guard);
    if (acquire) {
        ++m_sharedCount;
        ++m_threadShared[std::this_thread::get_id()];
        AdjustThreadSharedDepth(true);
    } else {
        DropShared();
        HandOffIfReady();
    }
    Count(g_sharedOperations);
    Leave(guard);
}

void CSharedLock::LockExclusive()
{
    Guard guard(m_state);
    Enter(guard);
    const auto self = std::this_thread::get_id();
    // The thread's own shared holdings do not block it.
    const auto ready = [&] { return m_sharedCount == SharedOf(self) && !m_handOff; };
    if (!ready())
        WaitOutside(guard, ready);
    Count(g_exclusiveAcquisitions);
}

void CSharedLock::Upgrade()
{
    Guard guard(m_state);
    Enter(guard);
    WaitForHandOff(guard);
    const auto self = std::this_thread::get_id();
    DropShared();
    Count(g_upgrades);
    // Only the other threads' holdings make it wait: its own remaining shared
    // holdings travel with it into exclusive ownership.
    if (m_sharedCount > SharedOf(self)) {
        m_upgraders.push_back(self);
        HandOffIfReady();
        WaitOutside(guard, [&] { return m_handOff && m_handOffTo == self; });
        m_upgraders.erase(std::find(m_upgraders.begin(), m_upgraders.end(), self));
        m_handOff = false;
        m_handOffTo = std::thread::id();
    }
    HandOffIfReady();
    m_changed.notify_all();
}

long CSharedLock::GetThreadSharedCount()
{
    Guard guard(m_state);
    return SharedOf(std::this_thread::get_id());
}

long CSharedLock::GetSharedCount()
{
    Guard guard(m_state);
    return m_sharedCount;
}

long CSharedLock::SharedOperations() { return g_sharedOperations.load(); }
long CSharedLock::ExclusiveAcquisitions() { return g_exclusiveAcquisitions.load(); }
long CSharedLock::Upgrades() { return g_upgrades.load(); }
long CSharedLock::LiveLocks() { return GetLiveCounters().sharedLocks.load(); }

} // namespace orvia::pel
