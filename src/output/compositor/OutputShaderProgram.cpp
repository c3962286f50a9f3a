#include "output/compositor/OutputShaderProgram.h"

#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "platform/egl/EglContext.h"

namespace orvia {

COutputShaderProgram::COutputShaderProgram() : m_program(new CGLSLProgram) {}

COutputShaderProgram::~COutputShaderProgram()
{
    if (EglContext::Current() && m_program->IsCurrent())
        m_program->Use(false);
    m_program->Release();
}

bool COutputShaderProgram::Build(const char* name, const char* file, const char* const* outputs, int32_t outputCount)
{
    m_program->SetName(name);
    if (!m_program->Create())
        return false;
    auto* shader = new CGLSLFragmentShader;
    if (!shader->LoadFromFile(file)) {
        shader->Release();
        return false;
    }
    if (!m_program->Attach(shader)) {
        if (!m_program->IsValid())
            shader->Release();
        return false;
    }
    for (int32_t i = 0; outputs && i < outputCount; ++i) {
        if (outputs[i])
            m_program->BindFragDataLocation(static_cast<GLuint>(i), outputs[i]);
    }
    if (!m_program->Link())
        return false;
    m_linked = true;
    return true;
}

bool COutputShaderProgram::Use()
{
    return m_linked && m_program->Use(true);
}

void COutputShaderProgram::Stop()
{
    if (m_program->IsCurrent())
        m_program->Use(false);
}

bool COutputShaderProgram::IsInUse() const
{
    return m_program->IsCurrent();
}

void COutputShaderProgram::SetUniform(const char* name, int32_t value)
{
    if (CGLSLUniform* uniform = m_linked ? m_program->GetUniform(name) : nullptr) {
        const GLint v = value;
        uniform->SetIntv(&v, 1);
    }
}

void COutputShaderProgram::SetUniform4(const char* name, const int32_t values[4])
{
    if (CGLSLUniform* uniform = m_linked ? m_program->GetUniform(name) : nullptr) {
        const GLint v[4] = {values[0], values[1], values[2], values[3]};
        uniform->SetIntv(v, 4);
    }
}

void COutputShaderProgram::SetUniformFloat(const char* name, float value)
{
    if (CGLSLUniform* uniform = m_linked ? m_program->GetUniform(name) : nullptr)
        uniform->SetFloatv(&value, 1);
}

} // namespace orvia
