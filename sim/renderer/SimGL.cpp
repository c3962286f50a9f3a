// The OpenGL 1.1 entries of the simulated renderer's OpenGL library: each
// records its call, then runs it on the board context of the calling thread
// (nothing more without one; results are then 0).

#include "SimBoard.h"

#define SIM_UNPAREN(...) __VA_ARGS__
#define SIM_GL_ENTRY(result, name, parameters, arguments)                                                \
    SIM_EXPORT result name parameters                                                                    \
    {                                                                                                    \
        SimRecord(#name SIM_COMMA_ARGUMENTS arguments);                                                  \
        SimBorrow borrow;                                                                                \
        using Fn = result(*) parameters;                                                                 \
        static const Fn real = RealGL<Fn>(#name);                                                        \
        if (!borrow.Ready() || !real)                                                                    \
            return static_cast<result>(0);                                                               \
        return real arguments;                                                                           \
    }
#define SIM_COMMA_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__
#include "SimGLEntries.inc"

#ifndef PELSIM_LEAN
// The knob "glError" makes the next call answer that error once (a board
// that ran out of texture memory answers GL_OUT_OF_MEMORY); otherwise the
// board context's own error.
SIM_EXPORT GLenum glGetError()
{
    SimRecord("glGetError");
    const long long forced = pelSimKnob("glError", 0);
    if (forced) {
        pelSimSet("glError", 0);
        return static_cast<GLenum>(forced);
    }
    SimBorrow borrow;
    using Fn = GLenum (*)();
    static const Fn real = RealGL<Fn>("glGetError");
    return borrow.Ready() && real ? real() : GL_NO_ERROR;
}
#endif

// Records the names themselves, so that the order of deletions can be read
// back.
SIM_EXPORT void glDeleteTextures(GLsizei n, const GLuint* textures)
{
    SimRecord("glDeleteTextures", n, SimWords{textures, n > 0 ? n * 4 : 0});
    SimBorrow borrow;
    using Fn = void (*)(GLsizei, const GLuint*);
    static const Fn real = RealGL<Fn>("glDeleteTextures");
    if (borrow.Ready() && real)
        real(n, textures);
}
