#pragma once

// CGLSLGeometryShader: a GLSL shader of kind GL_GEOMETRY_SHADER.

#include "gl/glsl/GLSLShader.h"

class CGLSLGeometryShader : public CGLSLShader
{
public:
    CGLSLGeometryShader() : CGLSLShader(GL_GEOMETRY_SHADER) {}
};
