#include "playlist/take/PlayListTakeControl.h"

#include "automation/root/PlaylistLock.h"
#include "platform/log/Logger.h"

#include <string>

namespace orvia::playlist {

namespace {

constexpr const char* kTakeChannel = "Playlist";

void LogTake(int level, const char* text)
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(level, kTakeChannel, "%s", text);
}

} // namespace

CPlayListTakeControl::CPlayListTakeControl(IPlayListTakeHost& host, std::function<automation::CPlaylistLock*()> lock)
    : m_host(host), m_lock(std::move(lock))
{
}

void CPlayListTakeControl::OnTake()
{
    automation::CPlaylistLock* lock = Lock();
    if (lock && !lock->Try(kPlaylistId)) {
        if (m_host.IsExecutorRunning()) {
            LogTake(3, "Take ignored.  Case: Playlist locked because Orvia playlist is playing.");
            return;
        }
        lock->Acquire(kPlaylistId);
        LogTake(3, "Take received, will be cached.");
        CacheTrigger(Now(), kTakeTrigger);
        return;
    }
    if (!m_host.HasMainFrame()) {
        LogTake(3, "Take ignored.  Case: No mainframe.");
        return;
    }
    if (m_host.HasCurrentBuffer() && m_host.IsCurrentBufferBusy()) {
        // A message that plays outside the playlist has its pause released.
        if (!m_host.IsContinueRequested())
            m_host.RequestContinue();
        LogTake(3, "Take ignored.  Case: Orvia is playing (not through playlist).");
        return;
    }
    if (m_host.IsMessageBoxUp()) {
        m_host.DismissMessageBoxes();
        LogTake(3, "Take ignored.  Case: Dismissing Message Box.");
        return;
    }
    if (!m_idle) {
        LogTake(3, "Take ignored.  Case: Previous take not finished.");
        if (m_host.HasCurrentBuffer() && !m_host.IsContinueRequested())
            m_host.RequestContinue();
        return;
    }
    m_host.ExecuteTake();
}

int32_t CPlayListTakeControl::OnLineUpDown(int32_t direction, bool refresh)
{
    automation::CPlaylistLock* lock = Lock();
    if (lock && !lock->Acquire(kPlaylistId)) {
        LogTake(1, "Playlist line up/down recevied, will be cached.");
        if (direction == 1)
            CacheTrigger(Now(), kLineUpTrigger);
        else if (direction == -1)
            CacheTrigger(Now(), kLineDownTrigger);
        return 0;
    }
    if (direction != 1 && direction != -1)
        return 1;
    if (m_host.MoveCue(direction) && refresh)
        m_host.RefreshTakeState();
    ReleaseHead();
    return 0;
}

int32_t CPlayListTakeControl::ResolveCached()
{
    std::string text = "Resolving cached GPIs... ";
    automation::CPlaylistLock* lock = Lock();
    if (!lock || lock->Holder() != kPlaylistId)
        return 0;
    std::time_t time = 0;
    int32_t kind = 0;
    while (PopCachedTrigger(&time, &kind)) {
        text += " -cached GPI (" + std::to_string(kind) + ")- ";
        if (kind == kTakeTrigger) {
            OnTake();
        } else if (kind == kLineUpTrigger) {
            OnLineUpDown(1, false);
        } else if (kind == kLineDownTrigger) {
            if (!lock->Acquire(kPlaylistId)) {
                LogTake(1, "Playlist line up/down recevied, will be cached.");
                CacheTrigger(Now(), kLineDownTrigger);
            } else {
                m_host.MoveCue(-1);
                ReleaseHead();
            }
        }
    }
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(1, "unspecified", "%s", text.c_str());
    lock->RemoveAll(kPlaylistId);
    return 1;
}

void CPlayListTakeControl::OnStopped()
{
    m_idle = true;
    automation::CPlaylistLock* lock = Lock();
    if (lock && lock->Holder() == kPlaylistId)
        lock->Release();
}

void CPlayListTakeControl::ReleaseHead()
{
    automation::CPlaylistLock* lock = Lock();
    if (lock && lock->QueueLength() > 0)
        lock->Release();
}

void CPlayListTakeControl::CacheTrigger(std::time_t time, int32_t kind)
{
    if (m_capacity == 0)
        return;
    while (m_cached.size() >= m_capacity)
        m_cached.pop_front();
    m_cached.push_back(CachedTrigger{time, kind});
}

bool CPlayListTakeControl::PopCachedTrigger(std::time_t* time, int32_t* kind)
{
    const std::time_t now = Now();
    while (!m_cached.empty()) {
        const CachedTrigger entry = m_cached.front();
        m_cached.pop_front();
        if (now - entry.time < m_maxAge) {
            *time = entry.time;
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

} // namespace orvia::playlist
