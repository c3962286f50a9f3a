#pragma once

// CPlayListExecutor: the thread that plays a playlist. The panel starts
// one run for continuous play or for a single take; the thread walks the
// lines from the cue line: it runs each line's Control ("Wait For Key",
// "Delay", "Timecode" and "GPI" store a wait for the line's take; "Loop",
// "Goto", "End", "Skip"), reads the line's message into its output through
// the main frame, and takes the line read before to air, watching the
// scene until its take has completed. While one line is on air the next
// is read, so a take only switches it to air.
//
// It owns no window: it reaches the panel, its grid and the main frame
// only by the message layer's posts and sends, and reads the lines under
// the run state's line lock. A run ends when the panel sets the stop
// event, after a single take, or at an End line or a bad Loop.
//
// Loops: a Loop line's Parameter is "<line>,<passes>": 3,2 plays the lines
// 3 to the Loop twice, 3,1 once, 3,0 until stopped. A Goto to a missing
// line or to its own line ends the run (it would repeat for ever).

#include "platform/messaging/ReceiverRef.h"
#include "playlist/executor/PlayListExecutorHost.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace orvia::playlist {

class CPlayListLine;
struct PlayListRunState;
class CPlayListExecutorRun;

// UWM_PLAYLIST_SHOW_WAIT's wParam.
inline constexpr uintptr_t kShowStoredWait = 0;
inline constexpr uintptr_t kStoreWait = 1;
inline constexpr uintptr_t kCloseStoredWait = 2;

struct PlayListStartBlock
{
    std::vector<CPlayListLine*> lines;
    std::shared_ptr<PlayListRunState> state;
    // The panel (its grid's messages go there too) and the main frame.
    ReceiverRef panel;
    ReceiverRef mainFrame;
    // Outlives the run.
    IPlayListExecutorHost* host = nullptr;
    float frameRate = 29.0F;
    int32_t startLine = 0;
    bool continuous = false;
    // Packed BCD; 0 none.
    uint32_t relativeStart = 0;
    // The older SD boards' control panel is attached.
    bool boardPanel = false;
    bool cueClip = false;
    bool enablePreview = false;
    // A bare File Name made a message path (the document's message folder).
    std::function<QString(const QString&)> messagePath;
};

class CPlayListExecutor
{
public:
    explicit CPlayListExecutor(PlayListStartBlock block);
    // Waits for the thread (the panel ends it first).
    ~CPlayListExecutor();
    CPlayListExecutor(const CPlayListExecutor&) = delete;
    CPlayListExecutor& operator=(const CPlayListExecutor&) = delete;

    void Start();
    bool IsRunning() const { return m_running.load(); }
    // Waits at most `timeoutMs` for the thread to end; true when it has.
    bool WaitForEnd(uint32_t timeoutMs);

    // The grid removed a row during the run (on the user-interface thread,
    // under the line lock): the line moves to the end, reset.
    bool RemoveLine(int32_t row);

private:
    std::unique_ptr<CPlayListExecutorRun> m_run;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace orvia::playlist
