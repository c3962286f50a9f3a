#pragma once

// IStretchCenterDialog: the small popup that asks how a dropped picture
// becomes the canvas background, "Stretch To Fit" (0) or "Center" (1). The
// user interface installs it; without one the view keeps the picture's
// stretch-to-fit placement without asking.

#include <cstdint>
#include <functional>

class QWidget;

namespace orvia::views {

class IStretchCenterDialog
{
public:
    using Chosen = std::function<void(int32_t placement, intptr_t value)>;
    virtual ~IStretchCenterDialog() = default;
    // Opens the popup at the pointer over `owner` and returns at once. A
    // choice reaches `chosen` later, queued on the user-interface thread,
    // with `value`; a popup closed without a choice calls nothing.
    virtual void Open(QWidget* owner, intptr_t value, Chosen chosen) = 0;
};

} // namespace orvia::views
