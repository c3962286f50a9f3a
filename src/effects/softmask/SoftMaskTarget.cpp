#include "effects/softmask/SoftMaskTarget.h"

#include "gl/GLFunctionTable.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/services/ServiceSlot.h"
#include "platform/log/Logger.h"

#include <atomic>

namespace {

std::atomic<int32_t> g_liveTargets{0};

const CGLFunctionTable* SoftMaskFramebufferTable()
{
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (!gl || !gl->GenFramebuffers || !gl->BindFramebuffer || !gl->FramebufferTexture2D ||
        !gl->CheckFramebufferStatus || !gl->DeleteFramebuffers) {
        return nullptr;
    }
    return gl;
}

GLuint MakeSoftMaskTexture(GLint internalFormat, GLenum format, GLenum type, int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

} // namespace

CSoftMaskTarget::~CSoftMaskTarget()
{
    Destroy();
}

std::unique_ptr<CSoftMaskTarget>& CSoftMaskTarget::ForThread()
{
    thread_local std::unique_ptr<CSoftMaskTarget> target;
    return target;
}

int32_t CSoftMaskTarget::LiveCount()
{
    return g_liveTargets.load();
}

void CSoftMaskTarget::Destroy()
{
    if (m_fbo != 0) {
        const orvia::EglContext* current = orvia::EglContext::Current();
        if (m_owner == 0 || (current && current->Id() == m_owner)) {
            if (const CGLFunctionTable* gl = CGLFunctionTable::Loaded(); gl && gl->DeleteFramebuffers) {
                gl->DeleteFramebuffers(1, &m_fbo);
            }
            const GLuint textures[2] = {m_colour, m_depth};
            glDeleteTextures(2, textures);
        } else {
            // Deleting the name here would delete another context's object.
            orvia::GLDeletionQueue& queue = orvia::ServiceOrDefault<orvia::GLDeletionQueue>();
            queue.Release(orvia::GLObjectKind::Framebuffer, m_fbo, 1, m_owner);
            queue.Release(orvia::GLObjectKind::Texture, m_colour);
            queue.Release(orvia::GLObjectKind::Texture, m_depth);
        }
        g_liveTargets.fetch_sub(1);
    }
    m_fbo = 0;
    m_owner = 0;
    m_colour = 0;
    m_depth = 0;
    m_width = 0;
    m_height = 0;
}

bool CSoftMaskTarget::IsOnCurrentContext() const
{
    // A target made without an Orvia context (a test's own) has no owner.
    const orvia::EglContext* current = orvia::EglContext::Current();
    return m_owner == 0 || (current && current->Id() == m_owner);
}

bool CSoftMaskTarget::CreateWithSize(int width, int height, uint32_t flags)
{
    Destroy();
    const CGLFunctionTable* gl = SoftMaskFramebufferTable();
    if (!gl || width <= 0 || height <= 0) {
        CLogger::Instance().Log(7, "Effects", "%s: no frame-buffer object of %d x %d", m_name.toUtf8().constData(),
                                width, height);
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    m_colour = MakeSoftMaskTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
    m_depth = MakeSoftMaskTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);
    gl->GenFramebuffers(1, &m_fbo);
    const orvia::EglContext* maker = orvia::EglContext::Current();
    m_owner = maker ? maker->Id() : 0;
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
    gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth, 0);
    const bool complete = gl->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    g_liveTargets.fetch_add(1);
    if (!complete || glGetError() != GL_NO_ERROR) {
        CLogger::Instance().Log(7, "Effects", "%s: the frame-buffer object of %d x %d is not complete",
                                m_name.toUtf8().constData(), width, height);
        Destroy();
        return false;
    }
    m_width = width;
    m_height = height;
    m_flags = flags;
    ++m_generation;
    return true;
}

bool CSoftMaskTarget::Bind()
{
    const CGLFunctionTable* gl = CGLFunctionTable::Loaded();
    if (m_fbo == 0 || !gl || !gl->BindFramebuffer) {
        return false;
    }
    if (!m_bound) {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_savedDraw);
        glGetIntegerv(GL_VIEWPORT, m_savedViewport);
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
    m_bound = true;
    return true;
}

void CSoftMaskTarget::Unbind()
{
    const CGLFunctionTable* gl = CGLFunctionTable::Loaded();
    if (!m_bound || !gl) {
        return;
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_savedDraw));
    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
    m_bound = false;
}
