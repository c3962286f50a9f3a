#pragma once

// CGLSLFragmentShader: a GLSL shader of kind GL_FRAGMENT_SHADER.

#include "gl/glsl/GLSLShader.h"

class CGLSLFragmentShader : public CGLSLShader
{
public:
    CGLSLFragmentShader() : CGLSLShader(GL_FRAGMENT_SHADER) {}
};
