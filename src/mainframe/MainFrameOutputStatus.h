#pragma once

// CMainFrameOutputStatus: the main frame as the canvas document's
// orvia::IOutputEraseStatus. An erased hardware output's line in the message
// status bar shows the output cleared (PostFBViewUpdate with the cleared
// kind, posted when the erase runs off the user-interface thread) and the
// main frame forgets the looping clip it kept for the board; after
// every output was erased (the editor's Erase with "Frame Buffers") every
// line does, as after a remote take-off. The main window's output buttons
// take their state from the idle update of its commands.

#include "document/ports/OutputEraseStatus.h"

namespace orvia {

class CMainFrame;

class CMainFrameOutputStatus : public IOutputEraseStatus
{
public:
    explicit CMainFrameOutputStatus(CMainFrame& frame) : m_frame(frame) {}

    void OnOutputErased(int32_t number) override;
    // Every frame buffer's row shows its output cleared.
    void OnAllOutputsErased() override;

private:
    CMainFrame& m_frame;
};

} // namespace orvia
