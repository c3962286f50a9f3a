#pragma once

// EglContextState: the part of an EglContext that threads other than its
// owner's may still hold after the context object is gone (a thread records the
// context it made current in its EglThreadState), so that no thread ever looks
// through a freed context.

#include "platform/egl/EglHeaders.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace orvia {

class EglContext;

struct EglContextState
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;   // none for a surfaceless context
    uint64_t id = 0;                        // unique in the process, never reused
    std::string name;                       // for log lines

    // The thread that holds the context: it made it current, or lent it out to
    // a ScopedContext for a while. Empty when no thread holds it.
    std::atomic<std::thread::id> owner{};
    // The context object; null once it has been destroyed.
    std::atomic<EglContext*> self{nullptr};

    // Gives the context up when `thread` holds it.
    void Disown(std::thread::id thread) { owner.compare_exchange_strong(thread, std::thread::id{}); }
};

} // namespace orvia
