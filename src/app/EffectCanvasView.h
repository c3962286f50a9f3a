#pragma once

// CEffectCanvasView: the active canvas view as an image effect's settings
// dialog previews on it (IEffectCanvasView): moved to a frame, drawn again.
// Without an active canvas view nothing moves. User-interface thread.

#include "effects/ports/EffectPreviewCanvas.h"

namespace orvia {

class CEffectCanvasView final : public IEffectCanvasView
{
public:
    void GoToFrame(int32_t frame) override;
    void Repaint() override;
};

} // namespace orvia
