#pragma once

// CMainFrameStatusLine: the main frame as orvia::IMainFrameStatus, the
// status line that a message's loops write to ("Starting 1 of 5
// iterations...", "Infinite Loop; Press ESC to break loop."). The text is
// handed to the main frame's thread (WM_SETMESSAGESTRING, sent) and the
// caller, a playout thread, waits at most kHandOverMs for it; on the main
// frame's own thread it shows at once. Without a window the main frame logs
// the line (channel "StatusText").

#include "scene/ports/MainFrameStatus.h"

#include <cstdint>

namespace orvia {

class CMainFrame;

class CMainFrameStatusLine : public IMainFrameStatus
{
public:
    static constexpr uint32_t kHandOverMs = 1000;

    explicit CMainFrameStatusLine(CMainFrame& frame) : m_frame(frame) {}

    void ShowStatus(const QString& text) override;

private:
    CMainFrame& m_frame;
};

} // namespace orvia
