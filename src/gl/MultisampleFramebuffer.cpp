#include "gl/MultisampleFramebuffer.h"

#include "gl/GLFunctionTable.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/log/Logger.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr const char* kChannel = "GL";

// The function table when the current context has frame-buffer objects with
// blits and multisample storage, else null.
const CGLFunctionTable* FramebufferTable()
{
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (!gl || !gl->GenFramebuffers || !gl->BindFramebuffer || !gl->FramebufferTexture2D
        || !gl->FramebufferRenderbuffer || !gl->CheckFramebufferStatus || !gl->GenRenderbuffers
        || !gl->BindRenderbuffer || !gl->RenderbufferStorage) {
        return nullptr;
    }
    return gl;
}

GLint IntegerOf(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void DropErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Restores the frame-buffer binding of the context when it goes.
class FramebufferBindingGuard
{
public:
    explicit FramebufferBindingGuard(const CGLFunctionTable* gl)
        : m_gl(gl), m_draw(IntegerOf(GL_DRAW_FRAMEBUFFER_BINDING)), m_read(IntegerOf(GL_READ_FRAMEBUFFER_BINDING))
    {
    }
    ~FramebufferBindingGuard()
    {
        m_gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_draw));
        m_gl->BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_read));
    }
    FramebufferBindingGuard(const FramebufferBindingGuard&) = delete;
    FramebufferBindingGuard& operator=(const FramebufferBindingGuard&) = delete;

private:
    const CGLFunctionTable* m_gl;
    GLint m_draw;
    GLint m_read;
};

} // namespace

MultisampleFramebuffer::~MultisampleFramebuffer()
{
    Destroy();
}

bool MultisampleFramebuffer::Create(int width, int height, int samples)
{
    Destroy();
    int granted = 0;
    if (!CheckRequest(width, height, samples, &granted)) {
        return false;
    }
    const CGLFunctionTable* gl = FramebufferTable();
    const FramebufferBindingGuard binding(gl);
    DropErrors();
    m_owner = EglContext::Current()->Id();
    m_width = width;
    m_height = height;
    // Without samples the plain target is drawn into and needs the depth.
    if (!MakeResolveTarget(granted == 0) || (granted > 0 && !MakeMultisampleTarget(granted))) {
        Destroy();
        return false;
    }
    return true;
}

bool MultisampleFramebuffer::CheckRequest(int width, int height, int samples, int* granted)
{
    CLogger& log = CLogger::Instance();
    if (width <= 0 || height <= 0 || samples < 0) {
        log.Log(7, kChannel, "An off-screen target of %dx%d with %d samples cannot be made", width, height,
                samples);
        return false;
    }
    if (!EglContext::Current() || !FramebufferTable()) {
        log.Log(7, kChannel, "An off-screen target needs a current context with frame-buffer objects");
        return false;
    }
    const int largest = IntegerOf(GL_MAX_RENDERBUFFER_SIZE);
    if (width > largest || height > largest) {
        log.Log(7, kChannel, "An off-screen target of %dx%d exceeds the largest, %d", width, height, largest);
        return false;
    }
    const CGLFunctionTable* gl = FramebufferTable();
    const int limit = gl->RenderbufferStorageMultisample && gl->BlitFramebuffer ? IntegerOf(GL_MAX_SAMPLES) : 0;
    *granted = std::min(samples, limit);
    if (*granted != samples) {
        log.Log(7, kChannel, "%d samples per pixel are not offered for off-screen targets; using %d", samples,
                *granted);
    }
    return true;
}

bool MultisampleFramebuffer::MakeResolveTarget(bool withDepth)
{
    const CGLFunctionTable* gl = FramebufferTable();
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    gl->GenFramebuffers(1, &m_resolve);
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_resolve);
    gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    if (withDepth) {
        gl->GenRenderbuffers(1, &m_depthStencil);
        gl->BindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        gl->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
        gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    }
    if (glGetError() != GL_NO_ERROR || gl->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return Fail("the resolve target");
    }
    return true;
}

bool MultisampleFramebuffer::MakeMultisampleTarget(int samples)
{
    const CGLFunctionTable* gl = FramebufferTable();
    GLuint buffers[2] = {0, 0};
    gl->GenRenderbuffers(2, buffers);
    m_colour = buffers[0];
    m_depthStencil = buffers[1];
    gl->BindRenderbuffer(GL_RENDERBUFFER, m_colour);
    gl->RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, m_width, m_height);
    GLint obtained = 0;
    gl->GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &obtained);
    gl->BindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    gl->RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, m_width, m_height);
    gl->GenFramebuffers(1, &m_multisample);
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_multisample);
    gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    gl->BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glGetError() != GL_NO_ERROR || gl->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return Fail("the multisampled target");
    }
    m_samples = obtained;
    return true;
}

bool MultisampleFramebuffer::Fail(const char* what)
{
    CLogger::Instance().Log(15, kChannel, "The driver refuses %s of a %dx%d off-screen target", what, m_width,
                            m_height);
    DropErrors();
    return false;
}

bool MultisampleFramebuffer::IsOnCurrentContext() const
{
    const EglContext* current = EglContext::Current();
    return m_owner != 0 && current && current->Id() == m_owner;
}

void MultisampleFramebuffer::Destroy()
{
    GLDeletionQueue& queue = orvia::ServiceOrDefault<GLDeletionQueue>();
    queue.Release(GLObjectKind::Framebuffer, m_multisample, 1, m_owner);
    queue.Release(GLObjectKind::Framebuffer, m_resolve, 1, m_owner);
    queue.Release(GLObjectKind::Renderbuffer, m_colour);
    queue.Release(GLObjectKind::Renderbuffer, m_depthStencil);
    queue.Release(GLObjectKind::Texture, m_texture);
    m_multisample = m_resolve = m_colour = m_depthStencil = m_texture = 0;
    m_owner = 0;
    m_width = m_height = m_samples = 0;
}

bool MultisampleFramebuffer::Bind()
{
    const CGLFunctionTable* gl = FramebufferTable();
    if (!IsValid() || !gl) {
        return false;
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    glViewport(0, 0, m_width, m_height);
    return true;
}

void MultisampleFramebuffer::Unbind()
{
    if (const CGLFunctionTable* gl = FramebufferTable()) {
        gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

bool MultisampleFramebuffer::Resolve()
{
    const CGLFunctionTable* gl = FramebufferTable();
    if (!IsValid() || !gl) {
        return false;
    }
    if (m_multisample) {
        DropErrors();
        gl->BindFramebuffer(GL_READ_FRAMEBUFFER, m_multisample);
        gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolve);
        gl->BlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

bool MultisampleFramebuffer::Read(Image* image, std::string* error)
{
    if (!IsValid()) {
        if (error) {
            *error = "no off-screen target";
        }
        return false;
    }
    return FrameReadback::ReadFramebuffer(m_resolve, m_width, m_height, image, error);
}

} // namespace orvia
