#include "output/compositor/UnpremultiplyProgram.h"

#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "platform/egl/EglContext.h"

namespace orvia {

std::unique_ptr<CUnpremultiplyProgram> CUnpremultiplyProgram::MakeProcessDefault()
{
    return std::unique_ptr<CUnpremultiplyProgram>(new CUnpremultiplyProgram());
}

void CUnpremultiplyProgram::AddUser()
{
    std::lock_guard lock(m_lock);
    ++m_users;
}

void CUnpremultiplyProgram::RemoveUser()
{
    std::lock_guard lock(m_lock);
    if (m_users > 0 && --m_users == 0 && m_program) {
        // Deleted now with a context, else by the next holder of one.
        m_program->Release();
        m_program = nullptr;
        m_linked = false;
    }
}

int32_t CUnpremultiplyProgram::GetUserCount() const
{
    std::lock_guard lock(m_lock);
    return m_users;
}

bool CUnpremultiplyProgram::IsBuilt() const
{
    std::lock_guard lock(m_lock);
    return m_linked;
}

void CUnpremultiplyProgram::Build()
{
    m_program = new CGLSLProgram;
    m_program->SetName("Remove Alpha Premult");
    if (!m_program->Create())
        return;
    auto* shader = new CGLSLFragmentShader;
    if (!shader->LoadFromFile("Shaders\\RemovePremult.frag")) {
        shader->Release(); // the program stays without it
        return;
    }
    if (!m_program->Attach(shader)) {
        if (!m_program->IsValid())
            shader->Release();
        return;
    }
    m_linked = m_program->Link();
}

bool CUnpremultiplyProgram::Enable(bool on)
{
    std::lock_guard lock(m_lock);
    if (!EglContext::Current())
        return false;
    if (on && !m_program)
        Build();
    if (!m_program || !m_linked)
        return false;
    return on ? m_program->Use(true) : m_program->Use(false);
}

} // namespace orvia
