// CFrameBuffer: the raster of the render context a drawing runs on.

#include "output/framebuffer/FrameBuffer.h"

#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

constexpr float kContextRate = 29.97f;

} // namespace

CS CFrameBuffer::GetContextCS()
{
    int32_t width = 0;
    int32_t height = 0;
    if (GetOwnContextSize(&width, &height))
        return CS(width, height, 1, 1, 0, 0, kContextRate);
    if (GetMasks().IsViewportSizing() && EglContext::Current()) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        return CS(viewport[2], viewport[3], 1, 1, viewport[0], viewport[1], kContextRate);
    }
    CS standard;
    GetResolution(&standard);
    return standard;
}

} // namespace orvia
