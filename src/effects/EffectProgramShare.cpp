#include "effects/EffectProgramShare.h"

#include "gl/glsl/GLSLProgram.h"

bool CEffectProgramShare::Acquire(const Builder& build)
{
    std::scoped_lock lock(m_shareLock);
    if (!m_built) {
        Objects made;
        if (!build(made)) {
            Destroy(made);
            return false;
        }
        m_objects = std::move(made);
        m_built = true;
    }
    ++m_instances;
    return true;
}

void CEffectProgramShare::Release()
{
    std::scoped_lock lock(m_shareLock);
    if (m_instances > 0) {
        --m_instances;
    }
    if (m_instances == 0 && m_built) {
        Destroy(m_objects);
        m_built = false;
    }
}

void CEffectProgramShare::Destroy(Objects& objects)
{
    for (CGLSLProgram* program : objects.programs) {
        if (program) {
            program->Release();
        }
    }
    for (const GLuint texture : objects.textures) {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
    }
    objects = Objects{};
}

CGLSLProgram* CEffectProgramShare::Program(size_t index) const
{
    std::scoped_lock lock(m_shareLock);
    return index < m_objects.programs.size() ? m_objects.programs[index] : nullptr;
}

GLuint CEffectProgramShare::Texture(size_t index) const
{
    std::scoped_lock lock(m_shareLock);
    return index < m_objects.textures.size() ? m_objects.textures[index] : 0;
}

void CEffectProgramShare::SetTexture(size_t index, GLuint texture)
{
    std::scoped_lock lock(m_shareLock);
    if (m_objects.textures.size() <= index) {
        m_objects.textures.resize(index + 1, 0);
    }
    GLuint& slot = m_objects.textures[index];
    if (slot != 0 && slot != texture) {
        glDeleteTextures(1, &slot);
    }
    slot = texture;
}

int32_t CEffectProgramShare::InstanceCount() const
{
    std::scoped_lock lock(m_shareLock);
    return m_instances;
}

bool CEffectProgramShare::IsBuilt() const
{
    std::scoped_lock lock(m_shareLock);
    return m_built;
}
