#pragma once

// IMainFrameOutputFlag: the main frame's output flag as the frame-buffer
// manager reads it when the current frame buffer changes: the buffer that
// stops being current keeps a copy of it, and a flag still set after the
// switch is cleared by the main frame (which clears its copies on the control
// panel and on the new current buffer and redraws that buffer's view). The
// main frame implements it and installs it as a service; without one there is
// no main frame and the flag counts as clear.

#include "platform/services/ServiceSlot.h"

namespace orvia {

class IMainFrameOutputFlag
{
public:
    virtual ~IMainFrameOutputFlag() = default;
    virtual bool GetOutputFlag() const = 0;
    // The main frame's InvalidateCurrentFB(false).
    virtual void ClearOutputFlag() = 0;
    // The main frame's InvalidateCurrentFB(on): an activated buffer brings
    // back the flag it kept.
    virtual void SetOutputFlag(bool on) = 0;
};

} // namespace orvia
