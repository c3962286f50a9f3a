// CFrameBuffer: the raster of the render context a drawing runs on.

#include "output/framebuffer/FrameBuffer.h"

#include "gl/CS.h"
#include "output/masks/FrameBufferMasks.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

constexpr float kContextRate = 29.97f;

} // namespace

// The raster of the buffer's own context current on the calling thread
// (its size, square pixels, 29.97); with none of its own current, the
// current viewport's while viewport sizing is on (its origin as the
// offsets), else the buffer's resolution (GetResolution).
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
