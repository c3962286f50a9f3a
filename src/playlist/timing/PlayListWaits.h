#pragma once

// CPlayListWaits: the wait a playlist keeps for its next take, and the
// waits themselves. The executor stores a line's wait here (through the
// panel's messages); the output's play, or the time-code wait, blocks in
// WaitOnParams until the wait's event is set (its dialog released it) or
// the playlist's stop event is. Any thread may wait; the dialog lives on
// the user-interface thread, which this object asks to show it.

#include "platform/threads/Guarded.h"
#include "playlist/timing/PlayListWaitParams.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvia::playlist {

class CPlayListWaits
{
public:
    // Bit 0: the wait dialog is shown; bit 1: the wait goes in 16 ms steps.
    static constexpr uint32_t kShowDialog = 1U << 0;
    static constexpr uint32_t kInSteps = 1U << 1;

    CPlayListWaits(std::shared_ptr<ThreadEvent> stop, std::function<void()> showDialog);

    void SetParams(std::shared_ptr<CPlayListWaitParams> params);
    std::shared_ptr<CPlayListWaitParams> Params() const;
    // The stored parameters given up; true when there were any.
    bool ClearParams();
    bool GetWaitKind(WaitKind* kind) const;
    bool IsWaiting() const { return m_waiting.load(); }

    // False at once without parameters or without an event; otherwise
    // true when the wait's event ended it, false when the stop event did.
    bool WaitOnParams(uint32_t flags);
    // A time-code wait (packed BCD; 0xFFFFFFFF is none: true at once).
    bool WaitForTimecode(uint32_t bcd, float rate);

private:
    const std::shared_ptr<ThreadEvent> m_stop;
    std::function<void()> m_showDialog;
    Guarded<std::shared_ptr<CPlayListWaitParams>> m_params;
    std::atomic<bool> m_waiting{false};
};

} // namespace orvia::playlist
