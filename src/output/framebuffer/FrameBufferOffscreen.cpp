// The canvas's current frame drawn off screen and read into memory
// (RenderFrame): thumbnails, stills and board back-ends that take a frame as
// pixels. The frame is drawn as the play would draw it (the play-state word
// set, so the field word and play bookkeeping apply), then everything is put
// back as it was (EndOffscreenRender).

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/GLSelect.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

// Draws the canvas's current frame once at `width` x `height` into the
// current target (`target`: that frame-buffer object, read from its first
// colour attachment) and reads the rectangle at `origin` (x, y; null:
// 0, 0) of `size` (null: the whole frame) into `pixels` in `format`
// (GL_RGBA, GL_BGRA) with unsigned bytes. A context must be current: the
// buffer's own, or a canvas view's. `forwardOnly` draws one selection
// frame instead and reads nothing. False for an empty size, without a
// context or without a scene.
bool CFrameBuffer::RenderFrame(int32_t width, int32_t height, uint8_t* pixels, uint32_t format,
                               const int32_t* origin, const int32_t* size, CFrameBufferObject* target,
                               bool forwardOnly)
{
    if (forwardOnly) {
        RenderSelection(0, nullptr, forwardOnly);
        return true;
    }
    if (width < 1 || height < 1) {
        return false;
    }
    const bool own = IsOwnContextCurrent();
    const bool viewContext = !own && GetCanvasView() != nullptr && EglContext::Current() != nullptr;
    if (!own && !viewContext) {
        return false;
    }
    CSceneGraph* scene = GetScene();
    if (!scene) {
        return false;
    }
    if (target && !target->Bind()) {
        return false;
    }
    // Only the canvas view drawing into its own window keeps its viewport.
    const bool sized = !(viewContext && !target);
    if (sized) {
        glViewport(0, 0, width, height);
        GetMasks().SetViewportSizing(true);
    }
    const bool prepare = !IsPlaying() && !IsPreloaded();
    if (prepare) {
        scene->PrepareTemplates(true, false);
    }
    const bool pendingBefore = m_state->playPending.load();
    m_state->playPending.store(true);
    const int32_t x = origin ? origin[0] : 0;
    const int32_t y = origin ? origin[1] : 0;
    const int32_t w = size ? size[0] : width;
    const int32_t h = size ? size[1] : height;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    const bool drawn = RenderCanvasFrame(true, 0, GL(ContextTypeCurrent), nullptr, false);
    bool read = true;
    if (pixels) {
        if (target) {
            read = target->ReadPixels(x, y, w, h, format, pixels);
        } else {
            // The picture is read from the buffer it was drawn into.
            GLint drawBuffer = GL_BACK;
            glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
            glReadBuffer(static_cast<GLenum>(drawBuffer));
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(x, y, w, h, format, GL_UNSIGNED_BYTE, pixels);
            read = glGetError() == GL_NO_ERROR;
        }
    }
    if (target) {
        target->Unbind();
    }
    m_state->EndOffscreenRender(scene, prepare, pendingBefore);
    (void)drawn; // the scene answers whether it finished, not whether it drew
    return read;
}

void CFrameBuffer::Data::EndOffscreenRender(CSceneGraph* scene, bool releaseTemplates, bool pendingBefore)
{
    owner.GetMasks().SetViewportSizing(false);
    playPending.store(pendingBefore);
    if (releaseTemplates && scene) {
        scene->PrepareTemplates(false, false);
    }
}

} // namespace orvia
