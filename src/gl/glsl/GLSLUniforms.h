#pragma once

// CGLSLUniforms: the active uniforms of a linked program (CGLVariables).

#include "gl/glsl/GLVariables.h"

class CGLSLUniforms : public CGLVariables
{
public:
    explicit CGLSLUniforms(CGLSLProgram* program) : CGLVariables(program) {}
    ~CGLSLUniforms() override = default;

    bool Refresh() override;
};
