// The render context a play of a frame buffer draws in: the back-end's own
// context when it has one, made current on the play thread for the play and
// released after it.

#include "output/framebuffer/FrameBuffer.h"

#include "gl/GLContextRegistry.h"
#include "gl/PBufferContext.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

namespace orvia {

bool CFrameBuffer::IsPlayContextUsable()
{
    CPBufferContext* context = GetRenderContext(false);
    return !context || context->HasDevice(0);
}

bool CFrameBuffer::BeginPlayContext()
{
    CPBufferContext* context = GetRenderContext(false);
    if (!context) {
        return true;
    }
    if (!context->MakeCurrent(true)) {
        CLogger::Instance().Log(7, "FB", "FB%d: the play's render context cannot be made current", GetNumber());
        return false;
    }
    if (GetBoardNum() < 0) {
        CLogger::Instance().Log(7, "FB", "FB%d has no board to play to", GetNumber());
        context->MakeCurrent(false);
        return false;
    }
    return true;
}

void CFrameBuffer::KeepPlayContextCurrent()
{
    CPBufferContext* context = GetRenderContext(false);
    if (context && !context->IsCurrent() && context->MakeCurrent(true)) {
        glViewport(0, 0, GetWidth(), GetHeight());
    }
}

void CFrameBuffer::EndPlayContext()
{
    if (CPBufferContext* context = GetRenderContext(false)) {
        // The context is left without the play's stencil test.
        if (context->IsCurrent()) {
            glDisable(GL_STENCIL_TEST);
        }
        context->MakeCurrent(false);
    }
}

bool CFrameBuffer::ReleaseRenderContextHere()
{
    CPBufferContext* context = GetRenderContext(false);
    if (!context || !context->IsCurrent()) {
        return false;
    }
    context->MakeCurrent(false);
    context->UnlockContext();
    return true;
}

bool CFrameBuffer::ReleaseCallingThreadContext()
{
    EglContext* current = EglContext::Current();
    if (!current) {
        return false;
    }
    if (CGLContext* owner = FindGLContext(current)) {
        owner->MakeCurrent(false);
        owner->UnlockContext();
    }
    // A context the registry does not know (a view's), or one whose owner
    // kept it: let go through the platform context.
    if (current->IsCurrent()) {
        current->DoneCurrent();
    }
    return true;
}

} // namespace orvia
