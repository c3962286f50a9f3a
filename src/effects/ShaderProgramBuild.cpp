#include "effects/ShaderProgramBuild.h"

#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLVertexShader.h"

namespace orvia::effects {

namespace {

CGLSLShader* MakeShader(GLenum stage)
{
    if (stage == GL_VERTEX_SHADER) {
        return new CGLSLVertexShader;
    }
    return new CGLSLFragmentShader;
}

} // namespace

CGLSLProgram* BuildShaderProgram(const char* name, std::initializer_list<ShaderFile> files)
{
    auto* program = new CGLSLProgram;
    if (!program->IsValid()) {
        program->Release();
        return nullptr;
    }
    program->SetName(name);
    for (const ShaderFile& file : files) {
        CGLSLShader* shader = MakeShader(file.stage);
        if (!shader->LoadFromFile(file.path)) {
            shader->Release();
            program->Release();
            return nullptr;
        }
        // Attach takes the shader's reference, and releases it itself on a
        // GL error (the program is valid, so no other refusal is left).
        if (!program->Attach(shader)) {
            program->Release();
            return nullptr;
        }
    }
    if (!program->Link()) {
        program->Release();
        return nullptr;
    }
    return program;
}

} // namespace orvia::effects
