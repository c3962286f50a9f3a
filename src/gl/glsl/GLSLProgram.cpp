#include "gl/glsl/GLSLProgram.h"

#include "gl/GLFunctionTable.h"
#include "gl/glsl/GLSLAttribute.h"
#include "gl/glsl/GLSLAttributes.h"
#include "gl/glsl/GLSLShader.h"
#include "gl/glsl/GLSLUniform.h"
#include "gl/glsl/GLSLUniforms.h"
#include "gl/glsl/ShaderMessages.h"

#include <chrono>
#include <thread>

CGLSLProgram::CGLSLProgram() : CGLObject(0)
{
    Create();
}

CGLSLProgram::~CGLSLProgram()
{
    Delete();
}

bool CGLSLProgram::Create()
{
    const CGLFunctionTable* gl = Entries();
    if (!IsValid() && gl && gl->CreateProgram) {
        m_handle = gl->CreateProgram();
        m_uniforms = std::make_unique<CGLSLUniforms>(this);
        m_attributes = std::make_unique<CGLSLAttributes>(this);
    }
    return IsValid();
}

bool CGLSLProgram::Delete()
{
    if (!IsValid())
        return false;
    m_uniforms.reset();
    m_attributes.reset();
    return CGLObject::Delete();
}

bool CGLSLProgram::CompileAttached()
{
    for (CGLObject* object : Attached()) {
        auto* shader = dynamic_cast<CGLSLShader*>(object);
        if (!shader)
            continue;
        const bool compiled = shader->Compile();
        std::string log;
        shader->GetInfoLog(log);
        if (!compiled) {
            orvia::ShowShaderPrompt(orvia::CompileFailureText(shader->GetFilePath(), m_name, log));
            orvia::LogShaderInfo(shader->GetFilePath(), log, orvia::kShaderErrorLevel);
            return false;
        }
        orvia::LogShaderInfo(shader->GetFilePath(), log, orvia::kShaderWarningLevel);
    }
    return true;
}

bool CGLSLProgram::Link()
{
    if (!CompileAttached())
        return false;
    if (Relink())
        return true;
    std::string log;
    GetInfoLog(log);
    orvia::ShowShaderPrompt(orvia::LinkFailureText(m_name, log));
    return false;
}

bool CGLSLProgram::Relink()
{
    const CGLFunctionTable* gl = Entries();
    if (!IsValid() || !gl || !gl->LinkProgram)
        return false;
    DropGLErrors();
    gl->LinkProgram(m_handle);
    glFinish();
    if (!NoGLError())
        return false;
    // The driver has finished the link (glFinish); the pause before reading
    // the status is kept for drivers that report it late.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    GLint status = 0;
    if (!GetParameter(GL_LINK_STATUS, &status) || status != GL_TRUE)
        return false;
    if (m_uniforms)
        m_uniforms->Refresh();
    if (m_attributes)
        m_attributes->Refresh();
    return true;
}

bool CGLSLProgram::Use(bool enable)
{
    const CGLFunctionTable* gl = Entries();
    if (!gl || !gl->UseProgram)
        return false;
    DropGLErrors();
    if (enable) {
        if (!IsValid())
            return false;
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        if (static_cast<GLuint>(current) == m_handle)
            return true;
        m_previous = static_cast<GLuint>(current);
        gl->UseProgram(m_handle);
    } else {
        gl->UseProgram(m_previous);
    }
    return NoGLError();
}

bool CGLSLProgram::IsCurrent() const
{
    if (!IsValid())
        return false;
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    return static_cast<GLuint>(current) == m_handle;
}

void CGLSLProgram::BindFragDataLocation(GLuint colorNumber, const char* name)
{
    const CGLFunctionTable* gl = Entries();
    if (name && gl && gl->BindFragDataLocation && IsProgramName())
        gl->BindFragDataLocation(m_handle, colorNumber, name);
}

GLint CGLSLProgram::GetFragDataLocation(const char* name) const
{
    const CGLFunctionTable* gl = Entries();
    if (!name || !gl || !gl->GetFragDataLocation || !IsProgramName())
        return -1;
    return gl->GetFragDataLocation(m_handle, name);
}

CGLSLUniform* CGLSLProgram::GetUniform(const char* name) const
{
    return m_uniforms ? static_cast<CGLSLUniform*>(m_uniforms->Find(name)) : nullptr;
}

CGLSLUniform* CGLSLProgram::GetUniformAt(int index) const
{
    return m_uniforms ? static_cast<CGLSLUniform*>(m_uniforms->GetAt(index)) : nullptr;
}

CGLSLAttribute* CGLSLProgram::GetAttribute(const char* name) const
{
    return m_attributes ? static_cast<CGLSLAttribute*>(m_attributes->Find(name)) : nullptr;
}

CGLSLAttribute* CGLSLProgram::GetAttributeAt(int index) const
{
    return m_attributes ? static_cast<CGLSLAttribute*>(m_attributes->GetAt(index)) : nullptr;
}

int CGLSLProgram::GetUniformCount() const
{
    return m_uniforms ? m_uniforms->GetCount() : 0;
}

int CGLSLProgram::GetAttributeCount() const
{
    return m_attributes ? m_attributes->GetCount() : 0;
}
