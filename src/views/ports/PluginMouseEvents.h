#pragma once

// IPluginMouseEvents: the plug-ins' part in the canvas view's mouse. Every
// press, drag step and release of the left button, and every move with no
// button held, reaches the loaded plug-ins before the view handles it; when
// one reports it handled, the view does nothing more with it. Points are canvas pixels (y from the top), flags the view's mouse-key
// flags (0x1 left, 0x2 right, 0x4 Shift, 0x8 Ctrl).
//
// A service; without it (tests, tools, before the host starts) the view handles
// every press and release itself.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include <cstdint>

namespace orvia::views {

class IPluginMouseEvents
{
public:
    // The button numbers the plug-ins are given (a move with no button
    // held gives kNoButton).
    static constexpr int32_t kNoButton = 0;
    static constexpr int32_t kLeftButton = 1;
    static constexpr int32_t kRightButton = 2;

    virtual ~IPluginMouseEvents() = default;

    // True when a plug-in handled the press, the move (with the button held
    // or none), or the release.
    virtual bool OnMouseDown(int32_t button, uint32_t flags, int32_t x, int32_t y) = 0;
    virtual bool OnMouseMove(int32_t button, uint32_t flags, int32_t x, int32_t y) = 0;
    virtual bool OnMouseUp(int32_t button, uint32_t flags, int32_t x, int32_t y) = 0;
};

} // namespace orvia::views
