// The entries of the simulated renderer's GLU library: each records its
// call, then runs the system's GLU function on the board context of the
// calling thread (nothing more without one; results are then 0).

#include "SimBoard.h"

#include <dlfcn.h>

namespace {

void* RealGLU(const char* name)
{
    static void* library = dlopen("libGLU.so.1", RTLD_LAZY | RTLD_LOCAL);
    return library ? dlsym(library, name) : nullptr;
}

} // namespace

#define SIM_GLU_ENTRY(result, name, parameters, arguments)                                               \
    SIM_EXPORT result name parameters                                                                    \
    {                                                                                                    \
        SimRecord(#name, SIM_UNPAREN arguments);                                                         \
        SimBorrow borrow;                                                                                \
        using Fn = result(*) parameters;                                                                 \
        static const Fn real = reinterpret_cast<Fn>(RealGLU(#name));                                     \
        if (!borrow.Ready() || !real)                                                                    \
            return static_cast<result>(0);                                                               \
        return real arguments;                                                                           \
    }
#define SIM_UNPAREN(...) __VA_ARGS__

SIM_GLU_ENTRY(GLint, gluBuild2DMipmaps,
              (GLenum target, GLint components, GLint width, GLint height, GLenum format, GLenum type,
               const void* data),
              (target, components, width, height, format, type, data))
SIM_GLU_ENTRY(void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar),
              (fovy, aspect, zNear, zFar))
SIM_GLU_ENTRY(void, gluLookAt,
              (GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ),
              (eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ))
SIM_GLU_ENTRY(void, gluPickMatrix, (GLdouble x, GLdouble y, GLdouble width, GLdouble height, GLint* viewport),
              (x, y, width, height, viewport))
SIM_GLU_ENTRY(GLint, gluProject,
              (GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
               const GLint* view, GLdouble* winX, GLdouble* winY, GLdouble* winZ),
              (objX, objY, objZ, model, proj, view, winX, winY, winZ))
SIM_GLU_ENTRY(GLint, gluUnProject,
              (GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
               const GLint* view, GLdouble* objX, GLdouble* objY, GLdouble* objZ),
              (winX, winY, winZ, model, proj, view, objX, objY, objZ))
SIM_GLU_ENTRY(GLint, gluScaleImage,
              (GLenum format, GLint wIn, GLint hIn, GLenum typeIn, const void* dataIn, GLint wOut, GLint hOut,
               GLenum typeOut, void* dataOut),
              (format, wIn, hIn, typeIn, dataIn, wOut, hOut, typeOut, dataOut))
