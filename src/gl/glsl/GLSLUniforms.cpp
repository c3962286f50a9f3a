#include "gl/glsl/GLSLUniforms.h"

#include "gl/glsl/GLSLUniform.h"

bool CGLSLUniforms::Refresh()
{
    return RefreshWith(GL_ACTIVE_UNIFORM_MAX_LENGTH, GL_ACTIVE_UNIFORMS,
                       [](CGLVariables* owner) -> CGLVariable* { return new CGLSLUniform(owner); });
}
