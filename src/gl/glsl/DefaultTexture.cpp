#include "gl/glsl/DefaultTexture.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLDeletionQueue.h"

CDefaultTexture::~CDefaultTexture() = default;

void CDefaultTexture::Acquire()
{
    if (m_useCount == 0)
        CreateTexture();
    ++m_useCount;
}

void CDefaultTexture::Release()
{
    if (m_useCount <= 0)
        return;
    if (--m_useCount == 0)
        DeleteTexture();
}

void CDefaultTexture::DeleteTexture()
{
    if (m_texture == 0)
        return;
    if (orvia::EglContext::Current())
        GL(ContextTypeCurrent)->DeleteTextures(1, &m_texture);
    else
        orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Release(orvia::GLObjectKind::Texture, m_texture);
    m_texture = 0;
}

void CDefaultTexture::CreateTexture()
{
    if (!m_image)
        m_image = orvia::LoadImageResource(m_resourceId);
    if (!m_image)
        return;
    CGL* gl = GL(ContextTypeCurrent);
    GLuint name = 0;
    gl->GenTextures(1, &name);
    if (name == 0)
        return;
    m_texture = name;
    gl->BindTexture(GL_TEXTURE_2D, m_texture);
    gl->TexImage2D(GL_TEXTURE_2D, 0, 4, m_image->width, m_image->height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   m_image->pixels.get());
    // Only level 0 exists: a maximum level above 0 with a mipmap filter
    // would leave the texture incomplete, and it would draw as nothing.
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    gl->BindTexture(GL_TEXTURE_2D, 0);
}
