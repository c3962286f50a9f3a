#pragma once

// ICanvasChildFrame: the frame window of the canvas view as the main frame
// uses it after the preferences changed: its read-effects bar lists the
// effects files of the effects folder again (the folder may have moved),
// and its title is computed again. The canvas view's frame implements it
// and installs it as a service while it lives; without one there is no
// frame to update.
//
// Implemented by: the canvas view's frame (ui/ChildFrame.h)

namespace orvia {

class ICanvasChildFrame
{
public:
    virtual ~ICanvasChildFrame() = default;
    virtual void RefreshEffectsList() = 0;
    virtual void UpdateFrameTitle() = 0;
};

} // namespace orvia
