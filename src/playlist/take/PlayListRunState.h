#pragma once

// PlayListRunState: what the playlist panel and its executor thread share
// for one playlist: the take state (0 nothing loaded, 4 a squeeze line
// armed, other values a line loaded; the main frame's read sets 1 and its
// take clears it), the cue-clip hand-over flags, whether a line's read is
// under way (the main frame then leaves the focus alone), the stop event
// ("StopPlayList", an event of this process), and the lock under which the
// lines' texts and the executor's rows are read and changed (the grid, the
// panel's line removal and the executor all take it).

#include "platform/threads/ThreadEvent.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace orvia::playlist {

struct PlayListRunState
{
    static constexpr int32_t kTakeCleared = 0;
    static constexpr int32_t kTakeLoaded = 1;
    static constexpr int32_t kTakeSqueeze = 4;
    static constexpr int32_t kClipPlayNormal = 0;
    static constexpr int32_t kClipCueOnly = 2;

    std::atomic<int32_t> takeState{kTakeCleared};
    std::atomic<bool> clipCued{false};
    std::atomic<bool> cueRead{false};
    std::atomic<int32_t> clipPlayMode{kClipPlayNormal};
    std::atomic<bool> executingLine{false};
    // The row the executor runs; -1 while none.
    std::atomic<int32_t> runningRow{-1};
    const std::shared_ptr<ThreadEvent> stop = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
    // "ModifyLockForKOVA": set while automation changes lines.
    const std::shared_ptr<ThreadEvent> modifyLock =
        std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
    std::recursive_mutex lineLock;
};

} // namespace orvia::playlist
