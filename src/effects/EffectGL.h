#pragma once

// Small GL helpers the effect kinds share: the picking test and uniforms
// set by name (a uniform the linked program lacks is skipped).

#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "platform/egl/GLHeaders.h"

namespace orvia::effects {

// The current render mode is GL_SELECT (a picking pass).
inline bool InSelectionMode()
{
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode == GL_SELECT;
}

inline void SetUniformInt(CGLSLProgram& program, const char* name, GLint value)
{
    if (CGLSLUniform* uniform = program.GetUniform(name)) {
        uniform->SetIntv(&value, 1);
    }
}

inline void SetUniformFloats(CGLSLProgram& program, const char* name, const GLfloat* values, int count)
{
    if (CGLSLUniform* uniform = program.GetUniform(name)) {
        uniform->SetFloatv(values, count);
    }
}

inline void SetUniformFloat(CGLSLProgram& program, const char* name, GLfloat value)
{
    SetUniformFloats(program, name, &value, 1);
}

} // namespace orvia::effects
