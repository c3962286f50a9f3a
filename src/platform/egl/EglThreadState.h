#pragma once

// EglThreadState: what a thread knows of the Orvia context it made current.
// When the thread ends with a context still current, the context is released,
// so that another thread can take it (EGL keeps a context bound to a finished
// thread otherwise, and refuses it everywhere else).

#include "platform/egl/EglContextState.h"

#include <memory>

namespace orvia {

class EglThreadState
{
public:
    // The calling thread's record.
    static EglThreadState& This();

    EglThreadState() = default;
    ~EglThreadState();
    EglThreadState(const EglThreadState&) = delete;
    EglThreadState& operator=(const EglThreadState&) = delete;

    // Whether `state` is current on this thread: recorded here, and still what
    // EGL has current (someone may have bound another context behind our back).
    bool IsCurrent(const EglContextState& state) const;

    // The context this thread last made current through EglContext; may be
    // stale (see IsCurrent).
    std::shared_ptr<EglContextState> current;
};

} // namespace orvia
