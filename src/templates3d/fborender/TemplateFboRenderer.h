#pragma once

// CTemplateFboRenderer: a 3D template drawn into a frame-buffer object of
// its own (an input texture, an object's texture layer), the output's
// IOutputTemplateRenderer. The application installs one as a service.
//
// The target is sized to the template's clip (its text frame on the output
// with three pixels of room on every side) and made again when that size
// changes. The template is drawn at its own frame and field (its start or
// end frame when it has no state there), centred, with its rotation and
// scale set aside, through the scene camera with the projection cut down to
// the clip, so the picture has the output's pixel scale. The target keeps
// its picture while the template stays at the same frame and field and its
// layout has not changed since. Runs on the drawing thread with the
// target's context current.

#include "output/ports/OutputTemplates.h"

#include <cstdint>

class C3DTemplate;
class CAnimationState;

namespace orvia {

class CTemplateFboRenderer : public IOutputTemplateRenderer
{
public:
    // Flags of a target this renderer makes: a colour texture with a packed
    // depth-stencil buffer (stencil edges draw into it).
    static constexpr uint32_t kTargetFlags = 0x200 | 0x2 | 0x20;

    bool RenderTemplateToFbo(CFrameBuffer& buffer, CNode& node, CFrameBufferObject& fbo) override;

private:
    struct Evaluated
    {
        CAnimationState* state = nullptr;
        int32_t frame = 0;
        int32_t field = 0;
    };
    // The text frame on the output in pixels (rows from the top) and the
    // target size it asks for, with the room on every side.
    struct Clip
    {
        double left = 0.0;
        double right = 0.0;
        double lower = 0.0;
        double upper = 0.0;
        int32_t width = 0;
        int32_t height = 0;
    };
    static bool Evaluate(CNode& node, C3DTemplate& text, Evaluated* at);
    static bool MeasureClip(C3DTemplate& text, const Evaluated& at, Clip* clip);
    static bool SizeTarget(CNode& node, CFrameBufferObject& fbo, const Clip& clip);
    static void Draw(CNode& node, C3DTemplate& text, const Evaluated& at, const Clip& clip, CFrameBufferObject& fbo);
};

} // namespace orvia
