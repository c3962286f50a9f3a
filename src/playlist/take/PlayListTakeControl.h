#pragma once

// CPlayListTakeControl: how the playlist panel decides a take: executed,
// ignored (logged with its case) or cached while an automation client
// holds the playlist lock, and the line moves likewise. The playlist takes
// part in the lock queue as id 1: a take that finds the queue empty holds
// the lock until the run reports that it stopped; a line move releases it
// at once. Cached triggers (take, line up, line down) keep the latest one
// (capacity 1) and are replayed when the client's release hands the lock
// back to the playlist.
//
// Everything runs on the user-interface thread. The host is the panel.

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>

namespace orvia::automation {
class CPlaylistLock;
}

namespace orvia::playlist {

// The panel's side of a take.
class IPlayListTakeHost
{
public:
    virtual ~IPlayListTakeHost() = default;
    virtual bool HasMainFrame() = 0;
    virtual bool IsExecutorRunning() = 0;
    // The current frame buffer (when it exists and is no clone): whether it
    // plays, and its continue request.
    virtual bool IsCurrentBufferBusy() = 0;
    virtual bool HasCurrentBuffer() = 0;
    virtual bool IsContinueRequested() = 0;
    virtual void RequestContinue() = 0;
    virtual bool IsMessageBoxUp() = 0;
    virtual void DismissMessageBoxes() = 0;
    // The take itself: transport set, one step of the executor started.
    virtual void ExecuteTake() = 0;
    // The cue moved one line (+1 down, -1 up); true when it moved.
    virtual bool MoveCue(int32_t direction) = 0;
    virtual void RefreshTakeState() = 0;
};

class CPlayListTakeControl
{
public:
    static constexpr int32_t kPlaylistId = 1;
    static constexpr int32_t kTakeTrigger = 3;
    static constexpr int32_t kLineUpTrigger = 5;
    static constexpr int32_t kLineDownTrigger = 6;

    struct CachedTrigger
    {
        std::time_t time = 0;
        int32_t kind = 0;
    };

    CPlayListTakeControl(IPlayListTakeHost& host, std::function<automation::CPlaylistLock*()> lock);

    void OnTake();
    // 0, or 1 for a direction other than +1 and -1.
    int32_t OnLineUpDown(int32_t direction, bool refresh);
    // The cached triggers replayed (the playlist holds the lock); 0 when
    // another id holds it.
    int32_t ResolveCached();
    // The run reported its end: the lock the take held is released.
    void OnStopped();

    bool IsIdle() const { return m_idle; }
    void SetIdle(bool idle) { m_idle = idle; }

    void CacheTrigger(std::time_t time, int32_t kind);
    bool PopCachedTrigger(std::time_t* time, int32_t* kind);
    std::size_t CachedCount() const { return m_cached.size(); }
    void SetCapacity(std::size_t capacity) { m_capacity = capacity; }
    void SetMaxAge(std::time_t seconds) { m_maxAge = seconds; }
    // The clock (seconds); tests set their own.
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

private:
    automation::CPlaylistLock* Lock() const { return m_lock ? m_lock() : nullptr; }
    std::time_t Now() const { return m_clock ? m_clock() : std::time(nullptr); }
    void ReleaseHead();

    IPlayListTakeHost& m_host;
    std::function<automation::CPlaylistLock*()> m_lock;
    std::function<std::time_t()> m_clock;
    std::deque<CachedTrigger> m_cached;
    std::size_t m_capacity = 1;
    std::time_t m_maxAge = 2147483647;
    bool m_idle = true;
};

} // namespace orvia::playlist
