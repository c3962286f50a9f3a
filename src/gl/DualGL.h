#pragma once

// CDualGL: the CGL that draws on the host driver and on the renderer hardware
// at once (context type 3), and the container of every renderer object: the
// one static CDualGL holds, constructed in this order and destroyed in the
// reverse order, a CWinGL (GL(2)), a CZarnGL (GL(1)), a CPBufGL (GL(4)) and a
// CDVIGL (GL(5)); GL(3) returns the CDualGL itself.
//
// Each forwarded operation calls the operation of the same slot on the host
// driver, then on the renderer hardware, with the same arguments, and returns
// the renderer hardware's result; output arrays keep what the renderer wrote
// last. So GenTextures and GenLists hand out the renderer's names, and later
// calls with those names go to both. The CDualGL writes no trace line of its
// own for them; each member traces and times itself. GetClipPlane asks only
// the renderer hardware.
//
// Forwarded besides the plain drawing and state calls: the
// depth, alpha, cull, colour-mask, stipple, evaluator, frustum, stencil and
// blend-equation state, the texture-level and texture-image queries, the
// client-array calls and the modelview origin, so that both halves draw the
// same picture. Not forwarded (base behaviour on the CDualGL itself: its own
// trace line and neutral result): the context, swap, extension, version and
// command-list operations, the video, time-code and renderer operations, the
// font calls, and the buffer-object calls, whose names and mapped pointers
// from two drivers cannot be combined into one answer.
//
// A caller of GL(3) needs a current context on both the host driver and the
// renderer hardware for both halves to draw. No lock is taken here.

#include "gl/CGL.h"
#include "gl/DVIGL.h"
#include "gl/GLOperations.h"
#include "gl/PBufGL.h"
#include "gl/WinGL.h"
#include "gl/ZarnGL.h"
#include "platform/services/ServiceSlot.h"

class CDualGL : public CGL
{
public:
    CDualGL() = default;
    ~CDualGL() override = default;

    // The members.
    CWinGL* WinGL() { return &m_winGL; }
    CZarnGL* ZarnGL() { return &m_zarnGL; }
    CPBufGL* PBufGL() { return &m_pbufGL; }
    CDVIGL* DVIGL() { return &m_dviGL; }

    // The process's object when none is installed
    // (orvia::ServiceOrDefault<CDualGL>()): constructed with the other globals
    // of the program (or on first use, whichever comes first) and destroyed
    // at exit.
    static std::unique_ptr<CDualGL> MakeProcessDefault();
    // Registers the process's default object and its four members as the five objects
    // that GL() hands out (gl/GLSelect.h) and returns it. Done at start-up;
    // calling it again is harmless.
    static CDualGL& Register();

    using CGL::BlendFunc;

    // The operations sent to both halves (dual column BOTH of
    // gl/GLOperations.def) and GetClipPlane (OWN).
#define ORVIA_DUALGL_DECLARE_BOTH(payload, result, name, parameters) result name parameters override;
#define ORVIA_DUALGL_DECLARE_OWN ORVIA_DUALGL_DECLARE_BOTH
#define ORVIA_DUALGL_DECLARE_NONE ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, dual, ...)                          \
    ORVIA_GLOP_SELECT(ORVIA_DUALGL_DECLARE_, dual, result, name, parameters)
#include "gl/GLOperations.def"
#undef ORVIA_DUALGL_DECLARE_BOTH
#undef ORVIA_DUALGL_DECLARE_OWN
#undef ORVIA_DUALGL_DECLARE_NONE

private:
    CWinGL m_winGL;
    CZarnGL m_zarnGL;
    CPBufGL m_pbufGL;
    CDVIGL m_dviGL;
};
