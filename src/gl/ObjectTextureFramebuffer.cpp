#include "gl/ObjectTextureFramebuffer.h"

#include "gl/GLFunctionTable.h"

namespace orvia {

bool ObjectTextureFramebuffer::Create(int width, int height)
{
    Unbind();
    // No samples: the plain target with its depth buffer is drawn into and
    // its colour texture is what the showing surface samples.
    return m_target.Create(width, height, 0);
}

void ObjectTextureFramebuffer::Destroy()
{
    Unbind();
    m_target.Destroy();
}

bool ObjectTextureFramebuffer::Bind()
{
    if (!IsValid()) {
        return false;
    }
    if (!m_bound) {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_savedDraw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_savedRead);
        glGetIntegerv(GL_VIEWPORT, m_savedViewport);
    }
    if (!m_target.Bind()) {
        return false;
    }
    m_bound = true;
    return true;
}

void ObjectTextureFramebuffer::Unbind()
{
    if (!m_bound) {
        return;
    }
    m_bound = false;
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (!gl || !gl->BindFramebuffer) {
        return;
    }
    gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_savedDraw));
    gl->BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_savedRead));
    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
}

bool ObjectTextureFramebuffer::Read(Image* image, std::string* error)
{
    return m_target.Read(image, error);
}

} // namespace orvia
