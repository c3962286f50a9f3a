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

// The render context of a play (FrameBufferPlayContext.cpp). A back-end
// with a context of its own plays in it; a buffer without one (the base,
// the simulated output) plays in the context its back-end makes current.
// Usable: no own context, or one with its drawing surface.
bool CFrameBuffer::IsPlayContextUsable()
{
    CPBufferContext* context = GetRenderContext(false);
    return !context || context->HasDevice(0);
}

// Makes the own context current on the calling thread; a back-end with
// its own context but no board (a negative board number) cannot play:
// the context is released again and the answer is false.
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

// Between frames: the own context current again on this thread (with the
// viewport over the buffer) when something else took its place.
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

// A start hands the buffer's own context to its play thread: when it is
// current on the calling thread it is made not current there and its
// use ended (CGLContext slots 2 and 11). Whether it was current here.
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

// Before a play thread takes over, the calling thread gives up whatever
// render context it has current: a registered one (a frame buffer's)
// through its make-current with false and its end of use, any other
// through the platform context. Whether one was current (nothing is
// current here afterwards).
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
