// A frame buffer's GL resources beside its contexts: whether targets with
// textures can be made, the release of everything the buffer made on a
// context before the GL layer shuts down, input textures made from text
// windows and templates, and the draw-and-read of the output's frame.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/GLContext.h"
#include "gl/GLContextRegistry.h"
#include "gl/GLSelect.h"
#include "gl/CGL.h"
#include "output/OutputChannel.h"
#include "output/ports/OutputCanvasView.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/compositor/InputTexture.h"
#include "output/compositor/RenderOutputItems.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/node/Node.h"

namespace orvia {

namespace {

// The canvas view's context for the life of one step when no context is
// current on the calling thread (the view's objects live there); the
// caller's current context is used as it is.
class BorrowedViewContext
{
public:
    explicit BorrowedViewContext(CFrameBuffer& buffer) : m_view(buffer.GetCanvasView())
    {
        if (EglContext::Current()) {
            m_has = true;
            return;
        }
        m_borrowed = m_view && m_view->MakeCurrent(true);
        m_has = m_borrowed;
    }
    ~BorrowedViewContext()
    {
        if (m_borrowed)
            m_view->MakeCurrent(false);
    }
    BorrowedViewContext(const BorrowedViewContext&) = delete;
    BorrowedViewContext& operator=(const BorrowedViewContext&) = delete;
    bool Has() const { return m_has; }

private:
    IOutputCanvasView* m_view;
    bool m_borrowed = false;
    bool m_has = false;
};

// Board kinds that show their frames without a window swap.
bool SkipsWindowSwap(int32_t boardKind)
{
    return boardKind == 1026 || boardKind == 1027 || boardKind == 1029;
}

} // namespace

// make: when a context is current, "Context %x already current" (level
// 3, "FB") and true; otherwise (with `save`, the empty context saved
// first) the canvas view's context is made current: false without a
// canvas view or when it cannot be. make false: false when no context
// is current; with `save` the saved context comes back (RestoreContext);
// without, GL is flushed and the canvas view's context released, or,
// without a canvas view, the thread's context is released ("Calling
// wglMakeCurrent", level 7, "FB").
bool CFrameBuffer::MakeCurrent(bool make, bool save)
{
    EglContext* current = EglContext::Current();
    IOutputCanvasView* view = GetCanvasView();
    if (make) {
        if (current) {
            CLogger::Instance().Log(3, "FB", "Context %x already current", static_cast<unsigned>(current->Id()));
            return true;
        }
        if (save)
            SaveContext();
        return view && view->MakeCurrent(true);
    }
    if (!current)
        return false;
    if (save) {
        RestoreContext();
        return true;
    }
    glFlush();
    if (view) {
        view->MakeCurrent(false);
    } else {
        CLogger::Instance().Log(7, "FB", "Calling wglMakeCurrent");
        GL(ContextTypeWin)->MakeCurrent(nullptr, nullptr);
    }
    return true;
}

// Whether frame-buffer objects with texture attachments can be made on
// the process's OpenGL.
bool CFrameBuffer::HasFboTextures()
{
    return CFrameBufferTargets::HasFboTextures();
}

// Before the GL layer shuts down: with the canvas view's context current
// (made current when no context is, and released again), the buffer's
// targets (canvas, supersample, feature) and the calling thread's mask,
// filter and object-texture resources are deleted. False when no context
// could be had (nothing is deleted then: the objects belong to a context).
bool CFrameBuffer::ReleaseGLResources()
{
    BorrowedViewContext context(*this);
    if (!context.Has()) {
        CLogger::Instance().Log(7, "FB", "FB%d: no context to release GL resources on", GetNumber());
        return false;
    }
    // The cut effects first: their pictures and target are on this context.
    ReleaseCutEffects();
    m_state->targets.Release();
    m_state->channel->ReleaseTargets();
    if (CSceneManager* canvas = GetCanvasSceneManager())
        canvas->ReleaseFrameTargets();
    ReleaseMaskingData();
    CLogger::Instance().Log(1, "FB", "FB%d: GL resources released", GetNumber());
    return true;
}

// The target the output's frames draw each pass through (render flag
// 0x4). Passes through to the channel's compositor.
CFrameBufferObject* CFrameBuffer::GetPassTarget() const
{
    return m_state->channel->GetPassTarget();
}

// An input texture that shows a text window: with the canvas view's
// context current, the window's picture becomes the record's texture
// (the texture it held before is deleted). False without a canvas view,
// a text window or a picture.
bool CFrameBuffer::PrepareInputTexture(CNode* node, InputTexture* record)
{
    if (!record || !node || !GetCanvasView())
        return false;
    // The old texture is deleted on the context the new one is made on.
    BorrowedViewContext context(*this);
    if (!context.Has())
        return false;
    const uint32_t texture = CaptureObjectTexture(node);
    record->ReleaseTexture();
    record->texture = texture;
    return texture != 0;
}

// An input rendered by a 3D template into the record's target (made and
// named "InputTexture:%s" after the node when the record has none).
bool CFrameBuffer::PrepareInputFbo(CNode* node, InputTexture* record)
{
    if (!record || !node)
        return false;
    if (!record->target)
        record->target = std::make_unique<CFrameBufferObject>(QStringLiteral("InputTexture:%1").arg(QString::fromStdString(node->GetName())));
    return RenderTemplateToFbo(node, record->target.get());
}

bool CFrameBuffer::RenderAndRead(const int32_t rect[4], uint8_t* pixels, uint32_t format, int32_t boardKind,
                                 uint32_t flags, bool* result, CFrameBufferObject* fbo)
{
    if (!rect || !EglContext::Current())
        return false;
    const bool toPackBuffer = !pixels && (flags & kReadToPackBuffer) != 0;
    GLint packBuffer = 0;
    if (toPackBuffer) {
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
        if (packBuffer == 0) {
            // A read to address 0 without a pack buffer would write to memory address 0.
            CLogger::Instance().Log(7, "FB", "FB%d: a read into the pack buffer without one bound", GetNumber());
            return false;
        }
    }
    std::vector<CPlayItem*> items;
    if (CSceneManager* output = GetOutputSceneManager())
        output->GetPlayMapItems(items);
    if (fbo && !fbo->Bind())
        return false;
    const bool rendered = RenderOutputItems(*this, items);
    if (result)
        *result = rendered;
    if (fbo)
        fbo->Unbind();
    if (!SkipsWindowSwap(boardKind)) {
        // The current context's frame ends (a pbuffer has no back buffer).
        if (CGLContext* current = FindGLContext(GL(ContextTypeWin)->GetCurrentContext()))
            current->SwapBuffers();
    }
    bool read = true;
    if (pixels || toPackBuffer) {
        const int32_t x = rect[0];
        const int32_t y = rect[1];
        const int32_t width = rect[2];
        const int32_t height = rect[3];
        if (width <= 0 || height <= 0)
            return false;
        if (fbo) {
            read = fbo->ReadPixels(x, y, width, height, format, pixels);
        } else {
            GLint drawBuffer = GL_BACK;
            glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
            glReadBuffer(static_cast<GLenum>(drawBuffer));
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
            read = glGetError() == GL_NO_ERROR;
        }
    }
    if (flags & kReadToPackBuffer)
        glFlush();
    return read;
}

} // namespace orvia
