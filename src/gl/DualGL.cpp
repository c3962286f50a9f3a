#include "gl/DualGL.h"

#include "gl/GLSelect.h"

namespace {

// Registers the objects with GL() at start-up: the process default is built
// with the other globals of the program when this file is linked in, and
// otherwise on first use.
const bool g_registered = (CDualGL::Register(), true);

} // namespace

std::unique_ptr<CDualGL> CDualGL::MakeProcessDefault()
{
    return std::unique_ptr<CDualGL>(new CDualGL());
}

CDualGL& CDualGL::Register()
{
    CDualGL& dual = orvia::DefaultService<CDualGL>();
    orvia::RegisterGLObjects(dual.ZarnGL(), dual.WinGL(), &dual, dual.PBufGL(), dual.DVIGL());
    return dual;
}

// ---- forwarded operations: host driver first, then the renderer hardware,
// whose result is returned ----

// Asks only the renderer hardware (dual column OWN).
void CDualGL::GetClipPlane(unsigned int plane, double* equation)
{
    m_zarnGL.GetClipPlane(plane, equation);
}

// The rows of gl/GLOperations.def whose dual column is BOTH.
#define ORVIA_DUALGL_BODY_BOTH(payload, result, name, parameters, arguments)                             \
    result CDualGL::name parameters                                                                      \
    {                                                                                                    \
        m_winGL.name arguments;                                                                          \
        return m_zarnGL.name arguments;                                                                  \
    }
#define ORVIA_DUALGL_BODY_OWN ORVIA_GLOP_NOTHING
#define ORVIA_DUALGL_BODY_NONE ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, dual, ...)                          \
    ORVIA_GLOP_SELECT(ORVIA_DUALGL_BODY_, dual, result, name, parameters, arguments)
#include "gl/GLOperations.def"

