#pragma once

// The string-marker call of the GL_GREMEDY_string_marker extension, through
// which timed log lines appear among the GL calls in an OpenGL debugger.

#include <cstdint>

namespace orvia {

using GlStringMarkerFn = void (*)(int32_t length, const void* text);

// The marker call of the calling thread's current EGL context, or null when
// the thread has no current context or the context does not offer the
// extension. The answer is kept per thread until the current context changes.
//
// Asking EGL for the current context costs a system call (the dispatch
// library checks for a fork each time), far too much for a log call with
// logging off. So the question is asked only after the GL layer has said
// that the process uses EGL contexts (EnableGlStringMarkers, when it creates
// its root context); until then there is no marker.
GlStringMarkerFn CurrentGlStringMarker();
void EnableGlStringMarkers(bool on);

} // namespace orvia
