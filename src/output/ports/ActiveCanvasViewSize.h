#pragma once

// IActiveCanvasViewSize: the client size of the main window's active canvas
// view, in pixels, as the SD boards' crawl and roll transfer places its
// window on the board raster from the view the message is shown in. A
// service; without one (or without an active view) the transfer takes the
// canvas size, as a view showing the canvas at its own size has.
//
// Implemented by: src/app/ActiveCanvasViewSizeAdapter.h over the active
// canvas view, installed at start-up.

#include <cstdint>

namespace orvia {

class IActiveCanvasViewSize
{
public:
    virtual ~IActiveCanvasViewSize() = default;
    // False, leaving both untouched, without an active view or when it has
    // no area yet.
    virtual bool GetClientSize(int32_t* width, int32_t* height) const = 0;
};

} // namespace orvia
