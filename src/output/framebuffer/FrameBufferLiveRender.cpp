// CFrameBuffer: the canvas message rendered to the output while the canvas
// view edits it there (its LIVE mode).

#include "output/framebuffer/FrameBuffer.h"

#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

namespace orvia {

bool CFrameBuffer::RenderCanvasStill(uint8_t* pixels, int32_t width, int32_t height, uint32_t format)
{
    // The canvas frame as the output shows it: drawn on the context current
    // here (the canvas view's, or the buffer's own) into a target of the
    // output's raster, through the output's camera, without the editor's
    // overlay; read bottom row first.
    const bool viewContext = GetCanvasView() != nullptr && EglContext::Current() != nullptr;
    if (!IsOwnContextCurrent() && !viewContext)
        return false;
    CFrameBufferObject target;
    if (!target.CreateWithSize(width, height, CFrameBufferObject::kCanvasFlags))
        return false;
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const bool read = RenderFrame(width, height, pixels, format, nullptr, nullptr, &target, false);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return read;
}

bool CFrameBuffer::HasOutputMode() const
{
    return OutputKind::IsRendered(static_cast<uint32_t>(GetOutputKind()), true);
}

bool CFrameBuffer::SupportsRenderToOutput() const
{
    return OutputKind::IsRendered(static_cast<uint32_t>(GetOutputKind()), false);
}

bool CFrameBuffer::RenderToOutput()
{
    if (IsRunning() || IsPlaying() || IsCanvasPlayActive())
        return false;
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    if (width < 1 || height < 1)
        return false;
    // The still is rendered in the order the output shows it in.
    const uint32_t format = GetPixelFormat() == GL_RGBA ? GL_RGBA : GL_BGRA;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!RenderCanvasStill(pixels.data(), width, height, format) &&
        !RenderPreviewFrame(pixels.data(), width, height, format))
        return false;
    return ShowPicture(pixels.data());
}

} // namespace orvia
