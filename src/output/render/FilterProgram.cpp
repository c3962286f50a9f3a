#include "output/render/FilterProgram.h"

#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "platform/gl/EglContext.h"

namespace orvia {

const char* CFilterProgram::FileOf(Kind kind)
{
    switch (kind) {
    case Kind::Quality4x:
        return "Shaders\\3DTQ4x.frag";
    case Kind::Quality8x:
        return "Shaders\\3DTQ8x.frag";
    case Kind::AlphaMap:
        break;
    }
    return "Shaders\\GenAlphaMap.frag";
}

CFilterProgram::CFilterProgram(Kind kind) : m_kind(kind), m_program(new CGLSLProgram)
{
    Build();
}

CFilterProgram::~CFilterProgram()
{
    if (EglContext::Current() && m_program->IsCurrent())
        m_program->Use(false);
    m_program->Release();
}

bool CFilterProgram::Build()
{
    m_program->SetName(m_kind == Kind::AlphaMap ? "GenAlphaMap" : "QualityFilter");
    if (!m_program->Create())
        return false;
    auto* shader = new CGLSLFragmentShader;
    if (!shader->LoadFromFile(FileOf(m_kind))) {
        shader->Release();
        return false;
    }
    if (!m_program->Attach(shader)) {
        if (!m_program->IsValid())
            shader->Release();
        return false;
    }
    if (!m_program->Link())
        return false;
    m_linked = true;
    return true;
}

bool CFilterProgram::Use()
{
    return m_linked && m_program->Use(true);
}

void CFilterProgram::Stop()
{
    if (m_program->IsCurrent())
        m_program->Use(false);
}

bool CFilterProgram::IsInUse() const
{
    return m_program->IsCurrent();
}

void CFilterProgram::SetUniform(const char* name, int32_t value)
{
    if (CGLSLUniform* uniform = m_linked ? m_program->GetUniform(name) : nullptr) {
        const GLint v = value;
        uniform->SetIntv(&v, 1);
    }
}

void CFilterProgram::SetUniform4(const char* name, const int32_t values[4])
{
    if (CGLSLUniform* uniform = m_linked ? m_program->GetUniform(name) : nullptr) {
        const GLint v[4] = {values[0], values[1], values[2], values[3]};
        uniform->SetIntv(v, 4);
    }
}

void CFilterProgram::SetUniformFloat(const char* name, float value)
{
    if (CGLSLUniform* uniform = m_linked ? m_program->GetUniform(name) : nullptr)
        uniform->SetFloatv(&value, 1);
}

} // namespace orvia
