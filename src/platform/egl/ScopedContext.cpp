#include "platform/egl/ScopedContext.h"

#include "platform/egl/EglContext.h"
#include "platform/egl/EglDisplay.h"
#include "platform/egl/EglThreadState.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/log/Logger.h"

namespace orvia {

ScopedContext::ScopedContext(EglContext* context) : m_context(context)
{
    if (!context) {
        CLogger::Instance().Log(7, "GL", "ScopedContext without a context");
        return;
    }
    EglDisplay::BindOpenGLApi();
    if (context->IsCurrent()) {
        m_active = true;
        orvia::ServiceOrDefault<GLDeletionQueue>().Drain();
        return;
    }
    m_previousDisplay = eglGetCurrentDisplay();
    m_previousDraw = eglGetCurrentSurface(EGL_DRAW);
    m_previousRead = eglGetCurrentSurface(EGL_READ);
    m_previousContext = eglGetCurrentContext();
    m_previousState = EglThreadState::This().current;
    if (context->Acquire(false)) {
        m_active = true;
        m_switched = true;
    }
}

ScopedContext::~ScopedContext()
{
    if (m_switched) {
        Restore();
    }
}

void ScopedContext::Restore()
{
    const std::thread::id me = std::this_thread::get_id();
    EglThreadState& thread = EglThreadState::This();
    // Normally the borrowed context; whatever the scope left current.
    std::shared_ptr<EglContextState> left = thread.current;
    if (!orvia::ServiceOrDefault<EglDisplay>().IsValid()) {
        thread.current.reset();
        return;
    }
    EGLBoolean restored;
    if (m_previousContext != EGL_NO_CONTEXT) {
        restored = eglMakeCurrent(m_previousDisplay, m_previousDraw, m_previousRead, m_previousContext);
    } else {
        restored = eglMakeCurrent(m_context->Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (restored) {
        thread.current = m_previousState;
    } else {
        // The previous context is gone (or its surface): leave nothing current
        // rather than a context the thread no longer accounts for.
        CLogger::Instance().Log(15, "GL", "The previous OpenGL context cannot be restored: %s",
                                EglDisplay::ErrorText(eglGetError()).c_str());
        eglMakeCurrent(m_context->Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        thread.current.reset();
        if (m_previousState) {
            m_previousState->Disown(me);
        }
    }
    if (left && left != thread.current) {
        left->Disown(me);
    }
}

} // namespace orvia
