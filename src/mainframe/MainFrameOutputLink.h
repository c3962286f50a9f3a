#pragma once

// CMainFrameOutputLink: the main frame as the frame buffers' main window
// (orvia::IOutputMainWindow). A read (UWM_READ_MESSAGE: a message number, or the
// path a loading scene list sends for each of its messages) is read into the
// current frame buffer's canvas by the main frame on its own thread, as an
// operator's read is, and the answer is the read's (1 read). The notices of messages added to an
// output, back on the canvas or dropped are answered 0 at once (the scene
// managers have already moved the items; no view of the main window lists
// them yet). That all outputs stop is posted to the main frame as its stop
// command from an accelerator (ID_STOP); a new output frame rate is sent to it
// (UWM_FRAME_RATE_CHANGED), and it tells every registered time window on its own thread.
// That an output's status or error text changed is posted to it as 0x363
// (its window redraws its status panes). A stream error is kept as the main
// frame's last code and shown as the output's error message; callable from
// any thread.

#include "output/ports/OutputMainWindow.h"
#include "output/ports/OutputStatusRefresh.h"

#include <atomic>

namespace orvia {

class CMainFrame;

class CMainFrameOutputLink : public IOutputMainWindow, public IOutputStatusRefresh
{
public:
    // How long a scene list's read may take before it counts as failed.
    static constexpr uint32_t kReadTimeoutMs = 30000;
    // How long a frame-rate announcement waits for the main frame's thread.
    static constexpr uint32_t kAnnounceTimeoutMs = 5000;

    explicit CMainFrameOutputLink(CMainFrame& frame) : m_frame(frame) {}

    intptr_t SendOutputMessage(int32_t number, uint32_t message, int32_t argument, CPlayItem* item,
                               const QString& text) override;
    bool TakeReleasedItem(int32_t number, CPlayItem* item) override;
    void NotifyOutputsStopping() override;
    void AnnounceFrameRate(float framesPerSecond) override;
    void ReportStreamError(int32_t code, bool post, CFrameBuffer& buffer) override;
    // IOutputStatusRefresh: posted to the main frame as 0x363.
    void PostStatusRefresh(bool statusText) override;
    // The main frame's PostFBViewUpdate.
    bool UpdateOutputView(CFrameBuffer& buffer, int32_t kind) override;
    // The main frame's read-next waits for the message on air.
    bool IsReadNextInProgress() const override;
    // The code of the last stream-error report (0: none, or cleared).
    int32_t GetStreamErrorCode() const { return m_streamErrorCode.load(); }

private:
    CMainFrame& m_frame;
    std::atomic<int32_t> m_streamErrorCode{0};
};

} // namespace orvia
