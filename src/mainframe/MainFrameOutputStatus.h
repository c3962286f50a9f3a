#pragma once

// CMainFrameOutputStatus: the main frame as the canvas document's
// orvia::IOutputStatus. An erased hardware output's line in the message
// status bar shows the output cleared (PostFBViewUpdate with the cleared
// kind, posted when the erase runs off the user-interface thread). After
// every output was erased nothing more is refreshed here: the main window's
// output buttons take their state from the idle update of its commands.

#include "document/ports/OutputStatus.h"

namespace orvia {

class CMainFrame;

class CMainFrameOutputStatus : public IOutputStatus
{
public:
    explicit CMainFrameOutputStatus(CMainFrame& frame) : m_frame(frame) {}

    void OnOutputErased(int32_t number) override;
    void OnAllOutputsErased() override {}

private:
    CMainFrame& m_frame;
};

} // namespace orvia
