#pragma once

// CGLSLAttribute: one active vertex attribute of a linked program.

#include "gl/glsl/GLVariable.h"

class CGLSLAttribute : public CGLVariable
{
public:
    explicit CGLSLAttribute(CGLVariables* owner) : CGLVariable(owner) {}

    // glGetActiveAttrib, then glGetAttribLocation; false on an OpenGL error
    // after either.
    bool Query(int index) override;
    bool GetValue(GLfloat* values) override { return false; }
    bool GetValue(GLint* values) override { return false; }
};
