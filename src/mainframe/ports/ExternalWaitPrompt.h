#pragma once

// IExternalWaitPrompt: the window that shows, while a read waits for its
// external update (the R command that answers the request for external
// data), "Waiting for External Update (R cmd)" with its Cancel button, which
// ends the wait (CMainFrame::CancelExternalPrompt). The main frame opens it
// once the request went out and closes it when the wait ends, whichever way.
// The user interface implements it and installs it as a service; without one
// (headless) the wait runs unseen and only its limit or a cancel ends it
// early.

namespace orvia {

class IExternalWaitPrompt
{
public:
    virtual ~IExternalWaitPrompt() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

} // namespace orvia
