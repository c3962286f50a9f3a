#pragma once

// GL(type): the CGL that the calling thread draws through.
//
// Each thread keeps two variables of its own:
//   - its current context type, 2 (host driver) in every new thread; it is
//     changed only by a successful MakeCurrent of the host-driver classes
//     (2 for CWinGL, 4 for CPBufGL, 5 for CDVIGL), which call
//     orvia::SetCurrentContextType, and by the CGL constructor (2, on the
//     constructing thread). Types 1 and 3 are never stored.
//   - its current CGL, null in a new thread, set by GL() for types 0 to 5.
//
// GL(type):
//   -1      the object of the thread's current context type (below);
//   0       the thread's current CGL when one has been chosen, else as 2;
//   1 to 5  1 the renderer hardware (CZarnGL), 2 the host driver (CWinGL),
//           3 both at once (CDualGL), 4 host pbuffers (CPBufGL), 5 the host
//           DVI output (CDVIGL): the object becomes the thread's current CGL
//           and is returned;
//   other   (6 and above, below -1) the thread's current CGL unchanged, which
//           is null on a thread that has not chosen one.
// GL() never creates an object, never changes the current context type and
// takes no lock.
//
// The five objects are the static CDualGL and its four members. The driver
// module registers their addresses once at start-up with
// orvia::RegisterGLObjects. Until it has, every type from 1 to 5 answers with
// one process-wide object of the base class (it traces and returns neutral
// results), so GL() never returns null for a type from -1 to 5. A CGL that is
// destroyed is forgotten (orvia::ForgetGL): GL() never hands out one that
// has gone.

#include <cstdint>

class CGL;

// The argument of GL(). Plain integers are accepted as well.
enum _ContextType : int32_t
{
    ContextTypeCurrent = -1, // the thread's current context type
    ContextTypeThread = 0,   // the thread's current CGL, else the host driver
    ContextTypeZarn = 1,     // renderer hardware
    ContextTypeWin = 2,      // host OpenGL driver
    ContextTypeDual = 3,     // host driver and renderer hardware together
    ContextTypePBuf = 4,     // host driver, pbuffer contexts
    ContextTypeDVI = 5,      // host driver, DVI output
};

CGL* GL(int type);

namespace orvia {

// Registers the five objects that GL() hands out (renderer hardware, host
// driver, dual, pbuffer, DVI). A null entry falls back to the base-class
// object. The objects must outlive every thread that draws.
void RegisterGLObjects(CGL* zarn, CGL* win, CGL* dual, CGL* pbuf, CGL* dvi);

// Called by the CGL destructor: a registered entry holding the object falls
// back to the base-class object, the calling thread forgets it as its current
// CGL at once, and every other thread on its next GL() call (a thread whose
// current CGL is no longer handed out then has none).
void ForgetGL(const CGL* gl);

// The process-wide base-class object that answers for unregistered types.
CGL* FallbackGL();

// The calling thread's current context type, and its setter for the
// MakeCurrent operations of the host-driver classes.
int32_t CurrentContextType();
void SetCurrentContextType(int32_t type);

} // namespace orvia
