#pragma once

// IOutputCompositor: the second part of an output frame. It draws what the
// stage put on air (the description's OnAirFrame) into the frame's target:
// per pass its field mask, each entry through the output's per-item draw
// (IFrameItemDrawer) with the cut effects the entry names, then the
// read-back in strips into the back-end's capture targets (else into the
// caller's memory). It marks each entry it drew and never calls the stage.

#include <cstdint>

namespace orvia {

struct FrameDescription;

// Where a composed frame goes.
struct CompositeTarget
{
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* destination = nullptr; // rows for a back-end without capture targets; may be null
    uint32_t format = 0;            // the pixel format of the read-back
    uint32_t flags = 0;             // CSceneManager::kRender*
};

class IOutputCompositor
{
public:
    virtual ~IOutputCompositor() = default;
    // Draws and reads back the frame `frame` describes, whose target has a
    // size (the channel draws nothing into an empty one); true when every
    // item of the last pass has finished (nothing left to animate, no cut
    // effect running, the output not held).
    virtual bool Compose(const FrameDescription& frame) = 0;
};

} // namespace orvia
