#pragma once

// CGLSLUniform: one active uniform of a linked program, with the setters that
// write it on the program currently bound (callers set uniforms after
// CGLSLProgram::Use(true)). Samplers take texture unit numbers (SetIntv); a
// single float is SetFloatv with one component.

#include "gl/glsl/GLVariable.h"

class CGLSLUniform : public CGLVariable
{
public:
    explicit CGLSLUniform(CGLVariables* owner) : CGLVariable(owner) {}

    // glGetActiveUniform, then glGetUniformLocation; false on an OpenGL error.
    bool Query(int index) override;
    // For float and vec2 to vec4 uniforms: the program's value; else false
    // and the buffer is left alone.
    bool GetValue(GLfloat* values) override;
    bool GetValue(GLint* values) override { return false; }

    // One element of 1 to 4 components: false for null values; a component
    // count outside 1 to 4 sets nothing and answers true.
    bool SetFloatv(const GLfloat* values, int components);
    // `count` elements: false for null values or components outside 1 to 4.
    bool SetFloatv(const GLfloat* values, int components, int count);
    bool SetIntv(const GLint* values, int components);
    bool SetIntv(const GLint* values, int components, int count);

private:
    bool SetFloats(const GLfloat* values, int components, int count);
    bool SetInts(const GLint* values, int components, int count);
};
