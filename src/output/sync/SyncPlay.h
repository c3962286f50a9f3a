#pragma once

// CSyncPlay: a group of outputs started together by the multi-effect
// dialog and stopped together. It holds the group's Stop, Play and Ready
// events and its semaphore, named "Sync %X Stop" (and so on) with the
// group's serial number; a stop signals Stop, sets every member's stop
// request and, with a time-out, waits until no member plays. While it
// waits it keeps the user interface going (the message layer's events are
// delivered) and Escape stops every member.
//
// Nothing arms a group yet: no member signals readiness, so WaitForReady
// answers false and the dialog's start ends in Stop.
//
// User-interface thread only.

#include "output/sync/SyncData.h"
#include "platform/threads/ThreadEvent.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia {

class CSyncPlay
{
public:
    static constexpr uint32_t kNoTimeLimit = 0xFFFFFFFF;
    static constexpr int32_t kDefaultPaceCount = 3;

    explicit CSyncPlay(const std::vector<SyncData>& members);
    virtual ~CSyncPlay() = default;
    CSyncPlay(const CSyncPlay&) = delete;
    CSyncPlay& operator=(const CSyncPlay&) = delete;

    // False at once while the group plays or is not armed.
    bool WaitForReady(uint32_t milliseconds, bool pumpMessages);
    // Signals Stop and sets every member's stop request; with a time-out
    // other than 0 it then waits for the members (WaitForMembers).
    bool Stop(uint32_t milliseconds);
    // Waits until no member plays (kNoTimeLimit: however long it takes);
    // true when none does at the end.
    bool WaitForMembers(uint32_t milliseconds);
    // Delivers the waiting events; Escape among them stops every member.
    void PumpMessages();
    // Stopped := `on`; on sets every member's stop request.
    void SetAbort(bool on);

    // "Sync <serial> <what>": the names of the group's events.
    QString EventName(const char* what) const;
    bool IsStopped() const { return m_stopped; }
    bool IsWaiting() const { return m_waiting; }
    ThreadEvent& StopEvent() { return m_stop; }
    int32_t GetPaceCount() const { return m_paceCount; }
    void SetPaceCount(int32_t count) { m_paceCount = count; }

private:
    bool AnyMemberPlaying() const;

    uint32_t m_serial;
    std::vector<SyncData> m_members;
    ThreadEvent m_stop{ThreadEvent::ResetMode::Manual, false};
    ThreadEvent m_play{ThreadEvent::ResetMode::Manual, false};
    ThreadEvent m_ready{ThreadEvent::ResetMode::Manual, false};
    int32_t m_semaphoreCount; // the members not yet ready
    bool m_stopped = false;
    bool m_playing = false;
    bool m_armed = false;
    bool m_waiting = false;
    int32_t m_paceCount = kDefaultPaceCount;
};

} // namespace orvia
