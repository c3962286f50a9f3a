#pragma once

// The resources of a frame buffer's filter pass: 3D templates that carry a
// quality filter are drawn last into the filter target (colour attachment 0
// the picture, 1 the alpha map, and a depth attachment) and composited onto
// the frame through the quality-filter program; the alpha map is drawn with
// the alpha-map program ("Shaders\GenAlphaMap.frag"). The quality-filter
// program comes from "Shaders\3DTQ4x.frag" or "Shaders\3DTQ8x.frag", built
// when a filtered template is prepared.

#include "scene/ports/OutputTarget.h"

#include <cstdint>

namespace orvia {

class IFilterResources
{
public:
    virtual ~IFilterResources() = default;
    // The filter target; null when the frame buffer has none.
    virtual IOutputTarget* GetFilterTarget() = 0;
    // The programs; null while they are not built (or GLSL is missing).
    virtual IOutputProgram* GetQualityFilterProgram() = 0;
    virtual IOutputProgram* GetAlphaMapProgram() = 0;
    // The size the composite covers: the frame buffer's width and height,
    // the filter target's when the frame buffer draws off screen, the output
    // window's client size in a window context. Zero or less when unknown.
    virtual void GetOutputSize(int32_t* width, int32_t* height) const = 0;
    // The frame buffer's own rectangle, used when the size is unknown.
    virtual void GetFrameRect(int32_t* width, int32_t* height) const = 0;
};

} // namespace orvia
