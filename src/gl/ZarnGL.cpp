#include "gl/ZarnGL.h"

// The renderer-hardware driver is not on this machine: every operation below
// answers as the CGL base class does (trace line, neutral result) and touches
// no OpenGL.

bool CZarnGL::IsZarn()
{
    return true;
}

void* CZarnGL::CurrentContext()
{
    return nullptr;
}


// The operations CHostGL forwards to the host driver (host column GL, GLU or
// GL_OWN of gl/GLOperations.def), each taken back to the base operation.

#define ORVIA_ZARNGL_BODY_GL(payload, result, name, parameters, arguments)                               \
    result CZarnGL::name parameters                                                                      \
    {                                                                                                    \
        return CGL::name arguments;                                                                      \
    }
#define ORVIA_ZARNGL_BODY_GLU ORVIA_ZARNGL_BODY_GL
#define ORVIA_ZARNGL_BODY_GL_OWN ORVIA_ZARNGL_BODY_GL
#define ORVIA_ZARNGL_BODY_WIN ORVIA_GLOP_NOTHING
#define ORVIA_ZARNGL_BODY_WIN_AS ORVIA_GLOP_NOTHING
#define ORVIA_ZARNGL_BODY_NONE ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, ...)                                \
    ORVIA_GLOP_SELECT(ORVIA_ZARNGL_BODY_, host, result, name, parameters, arguments)
#include "gl/GLOperations.def"
