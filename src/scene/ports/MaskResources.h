#pragma once

// The mask resources of a frame buffer as the scene and its primitives use
// them in masking mode 4: the mask target (a frame-buffer object with colour
// attachments 0, 1 and 2 and a depth attachment) and the shader programs the
// frame buffer builds on demand ("MaskSource", "MaskSourceLuma",
// "MaskTarget", "ShowMaskSource").
//
// Each playout thread has its own record per frame buffer
// (ISceneOutput::GetMaskResources answers the calling thread's), so two
// threads never share a mask target or a program. The frame buffer owns
// the record and releases it with the thread.
//
// The mask pass of a frame draws the masks into colour attachments 0 and 1
// (layers 1 to 4 and 5 to 8, each channel keeping the smallest value drawn);
// a masked primitive is drawn into colour attachment 2 and composited back
// onto the frame through "MaskTarget", which samples the three attachments
// and the depth attachment.

#include "scene/ports/OutputTarget.h"

#include <cstdint>

namespace orvia {

class IMaskResources
{
public:
    virtual ~IMaskResources() = default;
    // The mask target, made on first use; null when it cannot be made.
    virtual IOutputTarget* GetMaskTarget() = 0;
    // The named program, built on first use; null when it cannot be built.
    virtual IOutputProgram* GetProgram(const char* name) = 0;
};

} // namespace orvia
