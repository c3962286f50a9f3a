#pragma once

// ScopedContext: borrows an OpenGL context for the calling thread for the
// lifetime of the object, and gives the thread back exactly what it had
// current before (display, draw and read surfaces, context; our own context or
// anyone else's), or nothing.
//
//     ScopedContext scope(context);
//     if (!scope) { ...the context is held by another thread... }
//
// The thread keeps its previous Orvia context reserved while it borrows, so
// no other thread can take it in between. Scopes nest; they must end on the
// thread that opened them, in reverse order. Acquiring drains the deferred GL
// deletions that wait for the context.

#include "platform/egl/EglHeaders.h"

#include <memory>

namespace orvia {

class EglContext;
struct EglContextState;

class ScopedContext
{
public:
    explicit ScopedContext(EglContext* context);
    ~ScopedContext();
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

    // Whether the context is current for this scope.
    bool IsCurrent() const { return m_active; }
    explicit operator bool() const { return m_active; }
    EglContext* Context() const { return m_context; }

private:
    void Restore();

    EglContext* m_context = nullptr;
    bool m_active = false;
    bool m_switched = false;   // false when the context was current already

    EGLDisplay m_previousDisplay = EGL_NO_DISPLAY;
    EGLSurface m_previousDraw = EGL_NO_SURFACE;
    EGLSurface m_previousRead = EGL_NO_SURFACE;
    EGLContext m_previousContext = EGL_NO_CONTEXT;
    std::shared_ptr<EglContextState> m_previousState;
};

} // namespace orvia
