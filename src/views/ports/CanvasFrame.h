#pragma once

// ICanvasFrame: the frame window around a canvas view (its transport bar
// and the other bars below the canvas), as the view reaches it. The frame
// attaches itself to its view when it is made and detaches when it goes; a
// view without a frame (tests, headless views) tells nobody.
//
// Implemented by: ui/ChildFrame (CChildFrame)

#include <cstdint>

class QScrollBar;

namespace orvia::views {

class ICanvasFrame
{
public:
    virtual ~ICanvasFrame() = default;
    // The view's transport state changed: 0 a still scene, 1 a scene with
    // animation, 2 playing.
    virtual void SetTransportState(int32_t state) = 0;
    // A command the view routes on to its frame after handling it; true
    // when the frame took it.
    virtual bool OnFrameCommand(uint32_t command) = 0;
    // Reset View is offered (false: the view is in its reset state and the
    // button shows greyed).
    virtual void SetResetViewEnabled(bool enabled) = 0;
    // The view's two canvas scroll bars: the frame lays them out along the
    // view's bottom and right edges and shows them.
    virtual void PlaceCanvasScrollBars(QScrollBar* across, QScrollBar* upDown) = 0;
    // The bars' saved places (a damaged record is refused and leaves the
    // bars as they are); true when taken.
    virtual bool LoadBarState() = 0;
};

} // namespace orvia::views
