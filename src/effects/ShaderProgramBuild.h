#pragma once

// Builds an effect's GLSL program from shader files in the program's
// "Shaders" folder, named in their stored form ("Shaders\\TintShift.frag").
// A file that cannot be read shows "Shader file %s not found!" (the shader
// object does); a shader that fails is released, and so is the program.

#include "platform/egl/GLHeaders.h"

#include <initializer_list>

class CGLSLProgram;

namespace orvia::effects {

struct ShaderFile
{
    GLenum stage; // GL_VERTEX_SHADER or GL_FRAGMENT_SHADER
    const char* path;
};

// A linked program named `name` of the files in the order given; null when
// a file does not load, attach or link, or without shader support.
CGLSLProgram* BuildShaderProgram(const char* name, std::initializer_list<ShaderFile> files);

} // namespace orvia::effects
