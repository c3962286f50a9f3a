#include "output/masks/MaskTarget.h"

#include "platform/egl/GLEntries.h"

namespace orvia {

namespace {

constexpr int32_t kMaskColourAttachments = 3;

} // namespace

uint32_t CMaskTarget::FlagsFor(int32_t samples)
{
    const uint32_t base = CFrameBufferObject::kColourTexture | CFrameBufferObject::kDepthTexture;
    return base | CFrameBufferObject::SampleFlagsFor(samples);
}

CMaskTarget::CMaskTarget(const QString& name) : m_fbo(name) {}

CMaskTarget::~CMaskTarget() = default;

bool CMaskTarget::Create(int32_t width, int32_t height, uint32_t flags)
{
    if (!m_fbo.Create(height, width, flags))
        return false;
    if (!m_fbo.Bind(GL_FRAMEBUFFER))
        return false;
    bool ok = true;
    for (int32_t i = 1; i < kMaskColourAttachments && ok; ++i)
        ok = m_fbo.AddColourAttachment(i);
    m_fbo.Unbind();
    if (!ok)
        m_fbo.Cleanup();
    return ok;
}

bool CMaskTarget::Matches(int32_t width, int32_t height, uint32_t flags) const
{
    // A frame-buffer object made on another context names nothing here.
    return m_fbo.IsValid() && m_fbo.HasSize(width, height) && m_fbo.HasFlags(flags) && m_fbo.IsOnCurrentContext();
}

void CMaskTarget::Bind()
{
    if (m_fbo.Bind(GL_FRAMEBUFFER))
        ApplyDrawBuffers();
}

void CMaskTarget::DrawInto(uint32_t attachments)
{
    m_drawIntoBefore = m_drawInto;
    m_drawInto = attachments;
    if (m_fbo.IsBound())
        ApplyDrawBuffers();
}

void CMaskTarget::RestoreDrawBuffers()
{
    m_drawInto = m_drawIntoBefore;
    if (m_fbo.IsBound())
        ApplyDrawBuffers();
}

void CMaskTarget::ApplyDrawBuffers()
{
    if (!ProcessGL().DrawBuffers)
        return;
    GLenum buffers[kMaskColourAttachments];
    GLsizei count = 0;
    for (int32_t i = 0; i < kMaskColourAttachments; ++i) {
        if (m_drawInto & (1u << i))
            buffers[count++] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
    }
    if (count > 0)
        ProcessGL().DrawBuffers(count, buffers);
}

void CMaskTarget::CopyRegion(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    // A plain target was drawn into its textures directly; a multisampled
    // one is resolved over the region into the companion's.
    if (!m_fbo.IsMultisampled() || right <= left || top <= bottom)
        return;
    m_fbo.SetRect(left, bottom, right, top);
    m_fbo.Resolve();
    m_fbo.ResetRect();
}

void CMaskTarget::Unbind()
{
    m_fbo.Unbind();
}

GLuint CMaskTarget::SampledTexture(GLenum point) const
{
    const CFrameBufferObject* holder = m_fbo.GetCompanion() ? m_fbo.GetCompanion() : &m_fbo;
    return holder->GetAttachmentTexture(point);
}

void CMaskTarget::BindUnit(int32_t unit, GLuint texture, bool clamp)
{
    if (!ProcessGL().ActiveTexture)
        return;
    ProcessGL().ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    if (texture) {
        const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    ProcessGL().ActiveTexture(GL_TEXTURE0);
}

void CMaskTarget::BindColorTexture(int32_t unit, int32_t attachment, bool clamp)
{
    if (attachment < 0 || attachment >= kMaskColourAttachments)
        return;
    BindUnit(unit, SampledTexture(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(attachment)), clamp);
}

void CMaskTarget::BindDepthTexture(int32_t unit)
{
    BindUnit(unit, SampledTexture(GL_DEPTH_ATTACHMENT), true);
}

void CMaskTarget::ReleaseTextureUnit(int32_t unit)
{
    BindUnit(unit, 0, false);
}

} // namespace orvia
