#include "gl/OffscreenGlTarget.h"

#include "gl/GLFunctionTable.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/ScopedContext.h"
#include "platform/log/Logger.h"

namespace orvia {

COffscreenGlTarget::COffscreenGlTarget(std::string name, Depth depth) : m_name(std::move(name)), m_depth(depth) {}

COffscreenGlTarget::~COffscreenGlTarget()
{
    if (m_context) {
        ScopedContext scope(m_context.get());
        if (scope)
            ReleaseFrame();
    }
}

bool COffscreenGlTarget::Draw(int width, int height, const std::function<void()>& draw, uint8_t* rows,
                              std::ptrdiff_t stride)
{
    return Run(width, height, draw, rows, stride);
}

bool COffscreenGlTarget::DrawUnread(int width, int height, const std::function<void()>& draw)
{
    return Run(width, height, draw, nullptr, 0);
}

// Null `rows`: nothing is read back.
bool COffscreenGlTarget::Run(int width, int height, const std::function<void()>& draw, uint8_t* rows,
                             std::ptrdiff_t stride)
{
    if (!MakeContext(width, height))
        return false;
    ScopedContext scope(m_context.get());
    if (!scope || !MakeFrame(width, height))
        return false;
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, width, height);
    draw();
    if (rows) {
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // OpenGL's rows run from the bottom; the caller's from the top.
        for (int row = 0; row < height; ++row)
            glReadPixels(0, height - 1 - row, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rows + row * stride);
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool COffscreenGlTarget::MakeContext(int width, int height)
{
    if (m_failed)
        return false;
    if (m_context)
        return true;
    EglContextOptions options;
    options.surface = EglSurfaceKind::Surfaceless;
    options.name = m_name;
    std::string error;
    m_context = EglContext::Create(width, height, options, &error);
    if (!m_context) {
        m_failed = true;
        CLogger::Instance().Log(7, "Main", "%s: no OpenGL context (%s)", m_name.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Called with the target's context current.
bool COffscreenGlTarget::MakeFrame(int width, int height)
{
    if (m_framebuffer && width == m_width && height == m_height)
        return true;
    ReleaseFrame();
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (!gl || !gl->GenFramebuffers || !gl->BindFramebuffer || !gl->GenRenderbuffers || !gl->BindRenderbuffer
        || !gl->RenderbufferStorage || !gl->FramebufferRenderbuffer || !gl->CheckFramebufferStatus)
        return false;
    gl->GenRenderbuffers(1, &m_colourBuffer);
    gl->BindRenderbuffer(GL_RENDERBUFFER, m_colourBuffer);
    gl->RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    if (m_depth == Depth::Buffer24) {
        gl->GenRenderbuffers(1, &m_depthBuffer);
        gl->BindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
        gl->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    gl->GenFramebuffers(1, &m_framebuffer);
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colourBuffer);
    if (m_depthBuffer)
        gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    if (gl->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseFrame();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

// Called with the target's context current.
void COffscreenGlTarget::ReleaseFrame()
{
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (gl && m_framebuffer && gl->DeleteFramebuffers)
        gl->DeleteFramebuffers(1, &m_framebuffer);
    if (gl && gl->DeleteRenderbuffers) {
        if (m_colourBuffer)
            gl->DeleteRenderbuffers(1, &m_colourBuffer);
        if (m_depthBuffer)
            gl->DeleteRenderbuffers(1, &m_depthBuffer);
    }
    m_framebuffer = m_colourBuffer = m_depthBuffer = 0;
    m_width = m_height = 0;
}

} // namespace orvia
