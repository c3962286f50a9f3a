#pragma once

// GLEntries: the OpenGL entry points the program calls outside the
// per-context function tables of the upper layers, resolved once for the
// process through GetGLProc (EGL's entries do not depend on the context),
// so that a call site reads a member instead of looking a name up. The table
// is GLEntries.def.
//
// A null member: the driver has no entry of that name. A non-null one does
// not prove that the current context supports the function (Mesa hands out
// dispatch stubs for any "gl" name): callers check the version or extension
// before they call a newer entry, as they would with GetGLProc. The names
// the depth-stencil and colour watches keep (glBlitFramebuffer,
// glCopyImageSubData...) resolve to the watch's entry, as through GetGLProc.

#include "platform/egl/GLHeaders.h"

namespace orvia {

// The 1.x entries that GLEntries holds, whose pointer types glext.h lacks.
using GLPolygonOffsetEntry = void(GLAPIENTRY*)(GLfloat, GLfloat);
using GLTexEnvfvEntry = void(GLAPIENTRY*)(GLenum, GLenum, const GLfloat*);

struct GLEntries
{
#define ORVIA_GL_ENTRY(type, name) type name = nullptr;
#include "platform/egl/GLEntries.def"
#undef ORVIA_GL_ENTRY
};

// The process's entries, resolved on the first call (from any thread; later
// calls read the same table).
const GLEntries& ProcessGL();

} // namespace orvia
