#pragma once

// HostGLFunctions: the one table of host OpenGL and GLU entry points through
// which the host-driver classes (CHostGL and its subclasses) reach the driver.
//
// EGL entry points do not depend on the context, so one table serves every
// context of the process: the per-context tables that callers keep are views
// of this one. The OpenGL entries come from orvia::GetGLProc; the GLU entries
// from the GLU library (found in the process when it is linked, otherwise
// opened once as "libGLU.so.1").
//
// The table is filled once, by the first CHostGL constructed (or the first
// Load()); every forwarding operation then calls through it without a check.
// An entry that cannot be found is logged once at load and answers with a
// stand-in that does nothing and returns 0, so a missing library can never
// turn a drawing call into a crash.

#include "gl/GLOperations.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace orvia {

// The entries, named without their "gl" or "glu" prefix: one for each
// operation that a host-driver class forwards in a generated body (host
// column GL, GLU, WIN or WIN_AS of gl/GLOperations.def), and the ones that
// the forwarding operations with bodies of their own call (column GL_OWN).
//
// ORVIA_HOSTGL_ENTRY(host, name, gl, glu) names the row's entry: gl(entry)
// for an OpenGL entry, glu(entry) for a GLU entry, nothing for a row without.
#define ORVIA_HOSTGL_ENTRY(host, name, gl, glu) ORVIA_GLOP_SELECT(ORVIA_HOSTGL_ENTRY_, host, name, gl, glu)
#define ORVIA_HOSTGL_ENTRY_GL(payload, name, gl, glu) gl(name)
#define ORVIA_HOSTGL_ENTRY_GLU(payload, name, gl, glu) glu(name)
#define ORVIA_HOSTGL_ENTRY_WIN(payload, name, gl, glu) gl(name)
#define ORVIA_HOSTGL_ENTRY_WIN_AS(entry, name, gl, glu) gl entry
#define ORVIA_HOSTGL_ENTRY_GL_OWN ORVIA_GLOP_NOTHING
#define ORVIA_HOSTGL_ENTRY_NONE ORVIA_GLOP_NOTHING

// The OpenGL entries that the operations of column GL_OWN call (gl/HostGL.cpp;
// Version calls GetString, an entry of its own row).
#define ORVIA_HOSTGL_OWN_GL_ENTRIES(X)                                                                   \
    X(Enable) X(Disable) X(Begin) X(End) X(CallList) X(CallLists) X(DrawBuffer) X(BlendFunc)

struct HostGLFunctions
{
#define ORVIA_HOSTGL_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
#define ORVIA_HOSTGL_GLU_MEMBER(name) decltype(&::glu##name) name = nullptr;
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, ...)                                \
    ORVIA_HOSTGL_ENTRY(host, name, ORVIA_HOSTGL_GL_MEMBER, ORVIA_HOSTGL_GLU_MEMBER)
#include "gl/GLOperations.def"
    ORVIA_HOSTGL_OWN_GL_ENTRIES(ORVIA_HOSTGL_GL_MEMBER)
#undef ORVIA_HOSTGL_GL_MEMBER
#undef ORVIA_HOSTGL_GLU_MEMBER

    // Fills g_hostGL on the first call (thread-safe) and returns it.
    static const HostGLFunctions& Load();
};

// The table. Read it only after Load() (every CHostGL constructor calls it).
extern HostGLFunctions g_hostGL;

} // namespace orvia
