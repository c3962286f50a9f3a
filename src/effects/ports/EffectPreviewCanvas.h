#pragma once

// IEffectCanvasView: the canvas view as an image effect's settings dialog
// previews the effect on it: moved to a frame of the scene and drawn again.
// Without a service (no canvas view) a preview keeps its value and moves
// nothing.
//
// Called on the user-interface thread.
//
// Implemented by: orvia::CEffectCanvasView of src/app/ (over the active canvas view)

#include <cstdint>

namespace orvia {

class IEffectCanvasView
{
public:
    virtual ~IEffectCanvasView() = default;
    virtual void GoToFrame(int32_t frame) = 0;
    virtual void Repaint() = 0;
};

} // namespace orvia
