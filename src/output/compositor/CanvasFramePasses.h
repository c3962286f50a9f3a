#pragma once

// CCanvasFramePasses: the passes a canvas frame draws its scene in. A scene
// in the "Depth (2 Pass)" rendering mode is drawn twice with the alpha test
// on: first only the opaque fragments (alpha exactly 1) with depth writes,
// marked as the scene's first pass, then the translucent ones with depth
// writes off, so that translucent objects blend over every opaque one
// whatever the draw order. Other scenes draw once, untouched.
//
// Runs on the drawing thread with its context current.

#include <cstdint>

class CSceneGraph;

namespace orvia {

class CCanvasFramePasses
{
public:
    // 2 for a scene in the two-pass mode, else 1.
    static int32_t Count(const CSceneGraph& scene);
    // Sets the state of pass `pass` (0 or 1) of `count` passes.
    static void Begin(CSceneGraph& scene, int32_t pass, int32_t count);
    // Back to one pass: alpha test off, depth writes on, the pass mark cleared.
    static void End(CSceneGraph& scene, int32_t count);
    // The render options of a pass: the second draws without play
    // bookkeeping (its triggers were recorded by the first).
    static uint32_t RenderOptions(int32_t pass) { return pass == 0 ? 0u : 1u; }
};

} // namespace orvia
