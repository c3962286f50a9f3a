// CFrameBuffer: the canvas message rendered to the output while the canvas
// view edits it there (its LIVE mode).

#include "output/framebuffer/FrameBuffer.h"

#include "output/compositor/FrameBufferObject.h"
#include "output/framebuffer/OutputKinds.h"
#include "platform/egl/EglContext.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

namespace orvia {

// The canvas frame at the output's raster (its camera, no editing
// overlay) drawn on the context current on the calling thread (the
// canvas view's or the buffer's own) and read into `pixels` (4 bytes a
// pixel, bottom row first); false without such a context.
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

// Outputs that show pictures the program renders for them (kinds 2 to
// 256: every back-end but the plain output window) have an output mode
// of their own; a started one refreshes itself.
bool CFrameBuffer::HasOutputMode() const
{
    return OutputKind::IsRendered(static_cast<uint32_t>(GetOutputKind()), true);
}

// Outputs that take a still rendered from the canvas (kinds 8 to 256:
// the boards, the virtual output, GPU and external outputs; not the
// light SD board). The canvas view's LIVE mode renders its edits to
// such an output.
bool CFrameBuffer::SupportsRenderToOutput() const
{
    return OutputKind::IsRendered(static_cast<uint32_t>(GetOutputKind()), false);
}

// Renders the canvas's current message at the output's picture size
// (RenderCanvasStill; without a context current, the back-end's preview
// render) and shows it as the output's still picture. False while the output
// runs, plays or plays in the canvas, for an output that does not take
// such stills (the base), or when the render or the show fails.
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
