#pragma once

// CGLSLVertexShader: a GLSL shader of kind GL_VERTEX_SHADER.

#include "gl/glsl/GLSLShader.h"

class CGLSLVertexShader : public CGLSLShader
{
public:
    CGLSLVertexShader() : CGLSLShader(GL_VERTEX_SHADER) {}
};
