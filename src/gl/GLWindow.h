#pragma once

// GLWindow: what a window render context (CWinGLContext) needs of the window
// it draws for. The views implement it (they come with the Qt windows); the
// context holds it weakly, so a window that goes away is simply forgotten.
//
// Rectangles are in window pixels, top-down (left, top, right, bottom).

#include <memory>

namespace orvia {

struct WindowRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class GLWindow
{
public:
    virtual ~GLWindow() = default;

    // Whether the window still exists (a view may outlive its native window
    // for a moment while it closes).
    virtual bool IsWindow() const = 0;
    // The client rectangle.
    virtual WindowRect ClientRect() const = 0;
    // The rectangle the standard's raster is shown in, when the window is a
    // canvas view whose frame buffer knows its current view angle; false
    // otherwise (the client rectangle is used).
    virtual bool ViewRect(WindowRect* rect) const { return false; }
    // Names the window in log lines.
    virtual const char* Name() const { return "window"; }
};

} // namespace orvia
