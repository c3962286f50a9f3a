#include "platform/egl/EglThreadState.h"

#include "platform/egl/EglDisplay.h"

namespace orvia {

EglThreadState& EglThreadState::This()
{
    thread_local EglThreadState state;
    return state;
}

EglThreadState::~EglThreadState()
{
    if (!current) {
        return;
    }
    if (orvia::ServiceOrDefault<EglDisplay>().IsValid()) {
        EglDisplay::BindOpenGLApi();
        if (eglGetCurrentContext() == current->context) {
            eglMakeCurrent(current->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglReleaseThread();
    }
    current->Disown(std::this_thread::get_id());
    current.reset();
}

bool EglThreadState::IsCurrent(const EglContextState& state) const
{
    if (current.get() != &state) {
        return false;
    }
    EglDisplay::BindOpenGLApi();
    return eglGetCurrentContext() == state.context;
}

} // namespace orvia
