#pragma once

// CZarnGL: the CGL of the maker's renderer hardware (context type 1; GL(1)
// returns the one instance, a member of the static CDualGL).
//
// The renderer-hardware driver and its board are not on this machine. Until
// that driver is written, CZarnGL answers as the CGL base class does: every
// drawing, state and context operation writes its trace line and returns the
// neutral result (false, 0, null) without touching any OpenGL, so GL(1) and
// the renderer half of GL(3) are safe to call and draw nothing. IsZarn() is
// true. From CHostGL it keeps the context map, the command-list and in-Begin
// operations, HasExtension and GetFunction; it has no native contexts of its
// own (CurrentContext() is null), so those answer as without a current
// context. MakeCurrent never changes the thread's current context type.

#include "gl/HostGL.h"

class CZarnGL : public CHostGL
{
public:
    CZarnGL() = default;
    ~CZarnGL() override = default;

    /*   6 */ bool IsZarn() override;

    // The operations CHostGL forwards to the host driver, each taken back to
    // the base operation (gl/HostGL.h).
#define ORVIA_GL_OP ORVIA_HOSTGL_DECLARE_OPERATION
#include "gl/GLOperations.def"

    /* 261 */ void* CurrentContext() override;
};
