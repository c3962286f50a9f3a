#pragma once

// CGLSLAttributes: the active vertex attributes of a linked program (CGLVariables).

#include "gl/glsl/GLVariables.h"

class CGLSLAttributes : public CGLVariables
{
public:
    explicit CGLSLAttributes(CGLSLProgram* program) : CGLVariables(program) {}
    ~CGLSLAttributes() override = default;

    bool Refresh() override;
};
