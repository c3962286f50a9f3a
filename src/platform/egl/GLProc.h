#pragma once

// Our OpenGL function loader. EGL entry points do not depend on the context, so
// one pointer serves every context of the process; the function tables of the
// upper layers are built on this.

namespace orvia {

using GLProc = void (*)();

// The entry point called `name` ("glBindFramebuffer"), or null when neither EGL
// nor libGL knows it. A non-null pointer does not prove that the context supports
// the function: Mesa hands out dispatch stubs for any "gl" name, so callers check
// the version or extension before they call a newer entry.
// The names through which a drawing can write depth or stencil come as the
// depth-stencil watch's entries (DepthStencilWrites), which call the driver's.
GLProc GetGLProc(const char* name);

// The driver's own entry for `name`, past the depth-stencil watch: for the
// watch's entries, which call it.
GLProc GetDriverGLProc(const char* name);

// GetGLProc cast to the entry's own pointer type (PFNGL...PROC).
template <typename T>
T GetGLProcAs(const char* name)
{
    return reinterpret_cast<T>(GetGLProc(name));
}

} // namespace orvia
