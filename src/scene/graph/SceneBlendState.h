#pragma once

// The blend state of a scene's rendering mode: how colour and alpha of what
// is drawn combine with the frame. The modes are the scene's rendering modes
// ("Normal" 0, "Fast" 1, "Depth (2 Pass)" 2, the separate-alpha "Normal" 3,
// "Fast/Fix Key" 4); the two-pass blend mode (1 "Legacy", 2 "Standard")
// picks the alpha source factor of mode 2.
//
// The factors applied are noted in the current render context's blend-state
// record (orvia::DrawingStateCache), where the vertex-buffer code looks them
// up, together with the mode last applied in the process.

#include <cstdint>

class CGL;

namespace orvia {

class DrawingStateCache;

struct SceneBlendFactors
{
    int32_t mode = -1; // the mode carried out; -1 when nothing was set
    uint32_t sourceColor = 0;
    uint32_t destinationColor = 0;
    uint32_t sourceAlpha = 0;
    uint32_t destinationAlpha = 0;
};

// The factors of a mode. Mode 0 becomes 3 where separate alpha factors are
// available; without them, 3 becomes 0 and 4 becomes 1. Modes below 0 and
// above 4 give mode -1 (nothing to set).
SceneBlendFactors GetSceneBlendFactors(int32_t mode, int32_t twoPassBlendMode, bool separateAlpha);

// Sets the mode's blend function on `gl` and notes the factors in `record`
// (null: none) when the mode differs from the last one applied or the
// record does not know its factors yet. Returns the factors used.
SceneBlendFactors ApplySceneBlendState(CGL& gl, int32_t mode, int32_t twoPassBlendMode, bool separateAlpha,
                                       DrawingStateCache* record);

// The same on the calling thread's GL, asking the driver for separate alpha
// factors and noting them in the current render context's record.
SceneBlendFactors ApplySceneBlendState(int32_t mode, int32_t twoPassBlendMode);

// Forgets the mode last applied (a new context starts unknown).
void ResetLastSceneBlendMode();

} // namespace orvia
