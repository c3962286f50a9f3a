#pragma once

// The string-marker call of the GL_GREMEDY_string_marker extension, through
// which timed log lines appear among the GL calls in an OpenGL debugger.

#include <cstdint>

namespace orvia {

using GlStringMarkerFn = void (*)(int32_t length, const void* text);

// The marker call for the calling thread, or null when markers are off, the
// GL layer has handed over no marker call, or the thread has no Orvia
// context current.
//
// The GL layer hands the logger the driver's marker call when it reads its
// entry points (SetGlStringMarker; null when the driver does not offer the
// extension), which also turns the markers on. EGL entry points do not
// depend on the context, so the one call serves every context. Whether the
// thread has a context is read from the thread's own record of the context
// it made current, not asked of EGL: that costs a system call (the dispatch
// library checks for a fork each time), far too much for a log call with
// logging off.
GlStringMarkerFn CurrentGlStringMarker();
void SetGlStringMarker(GlStringMarkerFn marker);
void EnableGlStringMarkers(bool on);

} // namespace orvia
