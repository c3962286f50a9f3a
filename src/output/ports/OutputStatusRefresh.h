#pragma once

// IOutputStatusRefresh: the main frame's refresh of what it shows of the
// outputs. A frame buffer asks for it whenever its status text changed (a
// pause, a play's end) or its error text was set; the main frame redraws
// its status panes on its own thread. The main frame implements it and the
// application installs it as a service; without one nothing is refreshed.
//
// Called from any thread (the play threads above all): it posts and returns
// at once, never waiting for the main frame.

namespace orvia {

class IOutputStatusRefresh
{
public:
    virtual ~IOutputStatusRefresh() = default;
    // `statusText`: the status text changed; else the error text.
    virtual void PostStatusRefresh(bool statusText) = 0;
};

} // namespace orvia
