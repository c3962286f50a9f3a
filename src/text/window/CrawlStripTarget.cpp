#include "text/window/CrawlStripTarget.h"

#include "gl/GLFunctionTable.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLDeletionQueue.h"

CCrawlStripTarget::~CCrawlStripTarget()
{
    Release();
}

bool CCrawlStripTarget::Make(int32_t width, int32_t height, GLint internalFormat, GLenum format)
{
    Release();
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    const orvia::EglContext* context = orvia::EglContext::Current();
    if (!gl || !context || !gl->GenFramebuffers || !gl->BindFramebuffer || !gl->FramebufferTexture2D
        || !gl->CheckFramebufferStatus || width <= 0 || height <= 0)
        return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint boundTexture = 0;
    GLint boundFramebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
    m_owner = context->Id();
    m_width = width;
    m_height = height;
    m_internalFormat = internalFormat;
    m_format = format;
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    // Whole pixels are copied: nothing is filtered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    gl->GenFramebuffers(1, &m_framebuffer);
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = glGetError() == GL_NO_ERROR
                          && gl->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
    if (!complete)
        Release();
    return complete;
}

void CCrawlStripTarget::Release()
{
    orvia::GLDeletionQueue& queue = orvia::ServiceOrDefault<orvia::GLDeletionQueue>();
    queue.Release(orvia::GLObjectKind::Framebuffer, m_framebuffer, 1, m_owner);
    queue.Release(orvia::GLObjectKind::Texture, m_texture);
    m_framebuffer = 0;
    m_texture = 0;
    m_width = m_height = 0;
    m_internalFormat = 0;
    m_format = 0;
    m_owner = 0;
}

bool CCrawlStripTarget::Matches(int32_t width, int32_t height, GLint internalFormat, GLenum format,
                                uint64_t context) const
{
    return IsValid() && m_width == width && m_height == height && m_internalFormat == internalFormat
           && m_format == format && m_owner == context;
}
