#include "output/compositor/FrameBufferObject.h"

#include "output/compositor/UnpremultiplyProgram.h"

#include "platform/egl/EglContext.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLEntries.h"
#include "platform/egl/Image.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvia {

struct CFrameBufferObject::Entries
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = ProcessGL().GenFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = ProcessGL().BindFramebuffer;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers =
        ProcessGL().DeleteFramebuffers;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkStatus =
        ProcessGL().CheckFramebufferStatus;
    PFNGLFRAMEBUFFERTEXTUREPROC framebufferTexture =
        ProcessGL().FramebufferTexture;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer =
        ProcessGL().FramebufferRenderbuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = ProcessGL().GenRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = ProcessGL().BindRenderbuffer;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers =
        ProcessGL().DeleteRenderbuffers;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage =
        ProcessGL().RenderbufferStorage;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample =
        ProcessGL().RenderbufferStorageMultisample;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = ProcessGL().BlitFramebuffer;
    PFNGLACTIVETEXTUREPROC activeTexture = ProcessGL().ActiveTexture;

    bool HasObjects() const
    {
        return genFramebuffers && bindFramebuffer && deleteFramebuffers && checkStatus && genRenderbuffers &&
               bindRenderbuffer && deleteRenderbuffers && renderbufferStorage && framebufferRenderbuffer;
    }
};

namespace {

std::vector<CFrameBufferObject*>& BindingStack()
{
    thread_local std::vector<CFrameBufferObject*> stack;
    return stack;
}

int32_t SamplesOfFlags(uint32_t flags)
{
    if (flags & CFrameBufferObject::kSamples2)
        return 2;
    if (flags & CFrameBufferObject::kSamples4)
        return 4;
    if (flags & (CFrameBufferObject::kSamples8 | CFrameBufferObject::kSamples8Also))
        return 8;
    if (flags & CFrameBufferObject::kSamples16)
        return 16;
    return 0;
}

GLenum DepthFormatOfFlags(uint32_t flags)
{
    if (flags & CFrameBufferObject::kDepth16)
        return GL_DEPTH_COMPONENT16;
    if (flags & CFrameBufferObject::kDepth24)
        return GL_DEPTH_COMPONENT24;
    if (flags & CFrameBufferObject::kDepth32)
        return GL_DEPTH_COMPONENT32;
    return (flags & CFrameBufferObject::kDepthTexture) ? GL_DEPTH_COMPONENT32 : 0;
}

GLenum StencilFormatOfFlags(uint32_t flags)
{
    if (flags & CFrameBufferObject::kStencil1)
        return GL_STENCIL_INDEX1;
    if (flags & CFrameBufferObject::kStencil4)
        return GL_STENCIL_INDEX4;
    if (flags & CFrameBufferObject::kStencil8)
        return GL_STENCIL_INDEX8;
    if (flags & CFrameBufferObject::kStencil16)
        return GL_STENCIL_INDEX16;
    return (flags & CFrameBufferObject::kStencilTexture) ? GL_STENCIL_INDEX16 : 0;
}

GLint IntegerOf(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

} // namespace

const CFrameBufferObject::Entries* CFrameBufferObject::GL()
{
    static const Entries entries;
    return &entries;
}

CFrameBufferObject::CFrameBufferObject(QString name) : m_displayName(std::move(name))
{
    orvia::ServiceOrDefault<CUnpremultiplyProgram>().AddUser();
}

CFrameBufferObject::~CFrameBufferObject()
{
    m_companion.reset();
    Cleanup();
    orvia::ServiceOrDefault<CUnpremultiplyProgram>().RemoveUser();
}

bool CFrameBufferObject::EnableUnpremultiply(bool on)
{
    return orvia::ServiceOrDefault<CUnpremultiplyProgram>().Enable(on);
}

bool CFrameBufferObject::Refuse(const char* text)
{
    CLogger::Instance().Log(7, "FBO", "%s", text);
    return false;
}

bool CFrameBufferObject::Create(int32_t height, int32_t width, uint32_t flags)
{
    if (!GL()->HasObjects())
        return Refuse("FBOs not supported");
    if (!EglContext::Current())
        return Refuse("No rendering context");
    if (width <= 0 || height <= 0)
        return Refuse("width or height <= 0");
    Cleanup();
    m_companion.reset();
    const GLint maxSize = std::max(IntegerOf(GL_MAX_RENDERBUFFER_SIZE), 1);
    m_width = std::min(width, maxSize);
    m_height = std::min(height, maxSize);
    m_flags = flags;
    m_textureTarget = (flags & kRectangle) ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
    m_colourSamples = std::min(SamplesOfFlags(flags), std::max(IntegerOf(GL_MAX_SAMPLES), 0));
    if ((flags & kColourTexture) && (flags & kSampleBits) && m_colourSamples > 0 && !CreateCompanion(kNameOnly))
        return false;
    GL()->genFramebuffers(1, &m_name);
    m_owner = EglContext::Current()->Id();
    if (flags == kNameOnly || m_name == 0) {
        ResetRect();
        return m_name != 0;
    }
    Bind(GL_FRAMEBUFFER);
    bool ok = (flags & kColourTexture) ? AttachColourTexture(flags) : AttachRenderbuffer(GL_COLOR_ATTACHMENT0);
    const GLenum depth = DepthFormatOfFlags(flags);
    const GLenum stencil = StencilFormatOfFlags(flags);
    if (ok && depth && stencil) {
        ok = AttachPackedDepthStencil();
    } else if (ok && depth) {
        m_depthFormat = depth;
        ok = (flags & kDepthTexture)
                 ? AttachTexture(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT)
                 : AttachRenderbuffer(GL_DEPTH_ATTACHMENT);
        if (flags & kDepthTexture)
            m_depthFormat = GL_DEPTH_COMPONENT32;
    } else if (ok && stencil) {
        m_stencilFormat = stencil;
        ok = AttachRenderbuffer(GL_STENCIL_ATTACHMENT);
    }
    ok = ok && CheckStatus();
    Unbind();
    ResetRect();
    if (!ok) {
        Cleanup();
        return false;
    }
    CLogger::Instance().Log(3, "FBO", "%s FBO initialized (%d x %d, %d samples) in context %x",
                            qPrintable(m_displayName), m_width, m_height, m_colourSamples,
                            static_cast<unsigned>(reinterpret_cast<uintptr_t>(EglContext::Current())));
    return true;
}

bool CFrameBufferObject::CreateCompanion(uint32_t flags)
{
    auto companion = std::make_unique<CFrameBufferObject>(m_displayName + QStringLiteral(" Blit"));
    if (!companion->Create(m_height, m_width, flags)) {
        CLogger::Instance().Log(7, "FBO", "Could not initialize \"%s\"", qPrintable(companion->GetName()));
        return false;
    }
    CLogger::Instance().Log(1, "FBO", "Initialized \"%s\" ID=%d", qPrintable(companion->GetName()),
                            static_cast<int>(companion->m_name));
    m_companion = std::move(companion);
    return true;
}

bool CFrameBufferObject::IsColourPoint(GLenum point) const
{
    const GLint max = std::max(IntegerOf(GL_MAX_COLOR_ATTACHMENTS), 1);
    return point >= GL_COLOR_ATTACHMENT0 && point < GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(max);
}

GLuint CFrameBufferObject::MakeRenderbuffer(GLenum format)
{
    GLuint name = 0;
    GL()->genRenderbuffers(1, &name);
    if (!name)
        return 0;
    GL()->bindRenderbuffer(GL_RENDERBUFFER, name);
    if (m_colourSamples > 0 && GL()->renderbufferStorageMultisample)
        GL()->renderbufferStorageMultisample(GL_RENDERBUFFER, m_colourSamples, format, m_width, m_height);
    else
        GL()->renderbufferStorage(GL_RENDERBUFFER, format, m_width, m_height);
    GL()->bindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

GLuint CFrameBufferObject::MakeTexture(GLint internalFormat, GLenum format, GLenum type)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name)
        return 0;
    CLogger::Instance().Log(1, "FBO", "%s FBO %p (%d x %d) generating texture %d (textgt=%x)",
                            qPrintable(m_displayName), static_cast<void*>(this), m_width, m_height,
                            static_cast<int>(name), m_textureTarget);
    glBindTexture(m_textureTarget, name);
    glTexImage2D(m_textureTarget, 0, internalFormat, m_width, m_height, 0, format, type, nullptr);
    while (glGetError() != GL_NO_ERROR) {
    }
    // Clamped (to the edge: the core profile has no plain clamp) and linear.
    SetWrapAndFilter(GL_CLAMP_TO_EDGE, GL_LINEAR);
    glBindTexture(m_textureTarget, 0);
    return name;
}

bool CFrameBufferObject::AttachRenderbuffer(GLenum point)
{
    if (m_attachments.count(point) || !IsBound())
        return false;
    GLenum format = 0;
    int32_t kind = 0;
    if (point == GL_DEPTH_ATTACHMENT) {
        format = m_depthFormat;
        kind = kDepthBuffer;
    } else if (point == GL_STENCIL_ATTACHMENT) {
        format = m_stencilFormat;
        kind = kStencilBuffer;
    } else if (IsColourPoint(point)) {
        format = GL_RGBA8;
        kind = kColourBuffer;
    }
    if (!format)
        return false;
    const GLuint name = MakeRenderbuffer(format);
    if (!name)
        return false;
    GL()->framebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, name);
    m_attachments[point] = {name, kind};
    return true;
}

bool CFrameBufferObject::AttachTexture(GLenum point, GLint internalFormat, GLenum format, GLenum type)
{
    if (m_companion) {
        // The multisampled object draws into a render buffer; its picture
        // ends in the companion's texture when it is resolved.
        m_companion->Bind(GL_FRAMEBUFFER);
        const bool attached = m_companion->AttachTexture(point, internalFormat, format, type) &&
                              m_companion->CheckStatus();
        m_companion->Unbind();
        return attached && AttachRenderbuffer(point);
    }
    if (m_attachments.count(point) || !IsBound())
        return false;
    if (!GL()->framebufferTexture)
        return Refuse("glFramebufferTexture not supported");
    int32_t kind = kColourTextureKind;
    if (point == GL_DEPTH_ATTACHMENT)
        kind = kDepthTextureKind;
    else if (!IsColourPoint(point))
        return false;
    const GLuint name = MakeTexture(internalFormat, format, type);
    if (!name)
        return false;
    GL()->framebufferTexture(GL_FRAMEBUFFER, point, name, 0);
    m_attachments[point] = {name, kind};
    return true;
}

bool CFrameBufferObject::AttachColourTexture(uint32_t flags)
{
    if (!(flags & kColourBgra))
        return AttachTexture(GL_COLOR_ATTACHMENT0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    // Mesa stores a texture of an unsized format in the order of its first
    // upload when it can (8 bits a channel, as GL_RGBA8); a sized format is
    // always stored RGBA.
    return AttachTexture(GL_COLOR_ATTACHMENT0, GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE);
}

bool CFrameBufferObject::AddColourAttachment(int32_t index)
{
    if (index < 1 || index > 7 || !IsBound())
        return false;
    const GLenum point = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(index);
    const bool attached = (m_flags & kColourTexture) ? AttachTexture(point, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE)
                                                     : AttachRenderbuffer(point);
    return attached && CheckStatus();
}

bool CFrameBufferObject::AttachPackedDepthStencil()
{
    m_depthFormat = GL_DEPTH_COMPONENT24;
    m_stencilFormat = GL_STENCIL_INDEX8;
    Attachment packed;
    if ((m_flags & (kDepthTexture | kStencilTexture)) && !m_companion) {
        packed = {MakeTexture(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8), kDepthStencilTexture};
        if (packed.name && GL()->framebufferTexture)
            GL()->framebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, packed.name, 0);
    } else {
        packed = {MakeRenderbuffer(GL_DEPTH24_STENCIL8), kDepthStencilBuffer};
        if (packed.name)
            GL()->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, packed.name);
    }
    if (!packed.name)
        return false;
    // One buffer serves both points; Cleanup deletes it once.
    m_attachments[GL_DEPTH_ATTACHMENT] = packed;
    m_attachments[GL_STENCIL_ATTACHMENT] = {packed.name, 0};
    return true;
}

bool CFrameBufferObject::CheckStatus()
{
    const GLenum status = GL()->checkStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    CLogger::Instance().Log(7, "Main", "%s FBO failed initialization, error = %x (%d x %d)",
                            qPrintable(m_displayName), status ? status : glGetError(), m_width, m_height);
    return false;
}

void CFrameBufferObject::Cleanup()
{
    if (IsBound())
        Unbind();
    if (m_name && IsOnCurrentContext()) {
        CLogger::Instance().Log(3, "FBO", "Cleaning up %s FBO %p in context %x\n", qPrintable(m_displayName),
                                static_cast<void*>(this),
                                static_cast<unsigned>(reinterpret_cast<uintptr_t>(EglContext::Current())));
        for (const auto& [point, attachment] : m_attachments) {
            if (attachment.kind == 0)
                continue; // the second point of a packed buffer
            if (attachment.IsTexture())
                glDeleteTextures(1, &attachment.name);
            else
                GL()->deleteRenderbuffers(1, &attachment.name);
        }
        GL()->deleteFramebuffers(1, &m_name);
    } else if (m_name) {
        // Deleting the name here would delete another context's object of
        // that number: it waits for its own context.
        GLDeletionQueue& queue = orvia::ServiceOrDefault<GLDeletionQueue>();
        for (const auto& [point, attachment] : m_attachments) {
            if (attachment.kind == 0)
                continue;
            queue.Release(attachment.IsTexture() ? GLObjectKind::Texture : GLObjectKind::Renderbuffer,
                          attachment.name);
        }
        queue.Release(GLObjectKind::Framebuffer, m_name, 1, m_owner);
    }
    m_attachments.clear();
    m_name = 0;
    m_owner = 0;
    m_boundTarget = 0;
    SetSource(nullptr);
}

bool CFrameBufferObject::IsOnCurrentContext() const
{
    const EglContext* current = EglContext::Current();
    return m_owner != 0 && current && current->Id() == m_owner;
}

const CFrameBufferObject::Attachment* CFrameBufferObject::GetAttachment(GLenum point) const
{
    const auto found = m_attachments.find(point);
    return found == m_attachments.end() ? nullptr : &found->second;
}

GLuint CFrameBufferObject::GetAttachmentTexture(GLenum point) const
{
    const Attachment* attachment = GetAttachment(point);
    return attachment && attachment->IsTexture() ? attachment->name : 0;
}

void CFrameBufferObject::SetRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    m_rect[0] = x0;
    m_rect[1] = y0;
    m_rect[2] = x1;
    m_rect[3] = y1;
}

bool CFrameBufferObject::Bind(GLenum target)
{
    if (!m_name || !EglContext::Current())
        return false;
    std::vector<CFrameBufferObject*>& stack = BindingStack();
    if (!stack.empty() && stack.back() == this) {
        if (m_boundTarget != target) {
            GL()->bindFramebuffer(target, m_name);
            m_boundTarget = target;
        }
        return true;
    }
    stack.push_back(this);
    GL()->bindFramebuffer(target, m_name);
    m_boundTarget = target;
    return true;
}

void CFrameBufferObject::Unbind()
{
    std::vector<CFrameBufferObject*>& stack = BindingStack();
    if (stack.empty() || stack.back() != this)
        return;
    Resolve();
    m_boundTarget = 0;
    stack.pop_back();
    if (!stack.empty())
        GL()->bindFramebuffer(stack.back()->m_boundTarget, stack.back()->m_name);
    else
        GL()->bindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool CFrameBufferObject::IsBound() const
{
    const std::vector<CFrameBufferObject*>& stack = BindingStack();
    return !stack.empty() && stack.back() == this;
}

size_t CFrameBufferObject::BindingDepth()
{
    return BindingStack().size();
}

void CFrameBufferObject::Resolve()
{
    if (!m_companion || !m_companion->m_name || !GL()->blitFramebuffer)
        return;
    const GLint read = IntegerOf(GL_READ_FRAMEBUFFER_BINDING);
    const GLint draw = IntegerOf(GL_DRAW_FRAMEBUFFER_BINDING);
    GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    for (const auto& [point, attachment] : m_attachments) {
        if (!IsColourPoint(point) || (m_resolvePoint && point != m_resolvePoint))
            continue;
        GL()->bindFramebuffer(GL_READ_FRAMEBUFFER, m_name);
        glReadBuffer(point);
        GL()->bindFramebuffer(GL_DRAW_FRAMEBUFFER, m_companion->m_name);
        glDrawBuffer(point);
        // Only the companion's colour is a texture: depth and stencil stay here.
        mask &= (m_companion->GetAttachment(GL_DEPTH_ATTACHMENT) ? mask : GL_COLOR_BUFFER_BIT);
        GL()->blitFramebuffer(m_rect[0], m_rect[1], m_rect[2], m_rect[3], m_rect[0], m_rect[1], m_rect[2],
                              m_rect[3], mask, GL_NEAREST);
        mask = GL_COLOR_BUFFER_BIT;
    }
    GL()->bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    GL()->bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
}

void CFrameBufferObject::ClearPendingErrors() const
{
    // Bounded: a lost context can answer an error for ever.
    constexpr int kMostErrors = 16;
    for (int i = 0; i < kMostErrors; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        CLogger::Instance().Log(3, "FB", "GL error 0x%04X left by the drawing before a read of frame buffer object %u",
                                error, m_name);
    }
}

bool CFrameBufferObject::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, GLenum format,
                                    void* pixels, GLenum readBuffer)
{
    if (!m_name || !EglContext::Current())
        return false;
    // An error a drawing left behind is not the read's: it would otherwise
    // lose a whole frame that was read well. It is logged and cleared here.
    ClearPendingErrors();
    CFrameBufferObject* source = this;
    if (IsMultisampled()) {
        if (!m_companion && !CreateCompanion(0))
            return false;
        m_resolvePoint = readBuffer;
        Resolve();
        m_resolvePoint = 0;
        source = m_companion.get();
        source->m_tag = m_tag;
    }
    const bool bindHere = !source->IsBound();
    if (bindHere)
        source->Bind(GL_READ_FRAMEBUFFER);
    else
        GL()->bindFramebuffer(GL_READ_FRAMEBUFFER, source->m_name);
    glReadBuffer(readBuffer);
    glReadPixels(x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
    if (bindHere)
        source->Unbind();
    return glGetError() == GL_NO_ERROR;
}

bool CFrameBufferObject::Read(Image* image)
{
    if (!image || !m_name)
        return false;
    Image picture(m_width, m_height);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
    const bool ok = ReadPixels(0, 0, m_width, m_height, GL_RGBA, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    if (!ok)
        return false;
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    for (int32_t y = 0; y < m_height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(m_height - 1 - y) * rowBytes, rowBytes, picture.Row(y));
    *image = std::move(picture);
    return true;
}

bool CFrameBufferObject::HasSizeF(float width, float height) const
{
    return static_cast<int32_t>(std::ceil(width)) == m_width && static_cast<int32_t>(std::ceil(height)) == m_height;
}

bool CFrameBufferObject::SetDrawBuffer(GLenum buffer)
{
    glDrawBuffer(buffer);
    return true;
}

bool CFrameBufferObject::SetDrawBuffers(const GLenum* buffers, int32_t count)
{
    static const auto drawBuffers = ProcessGL().DrawBuffers;
    if (drawBuffers && buffers && count > 0)
        drawBuffers(count, buffers);
    return true;
}

void CFrameBufferObject::SetWrapAndFilter(GLint wrap, GLint filter) const
{
    if (m_textureTarget == GL_TEXTURE_2D_MULTISAMPLE)
        return;
    glTexParameteri(m_textureTarget, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(m_textureTarget, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(m_textureTarget, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(m_textureTarget, GL_TEXTURE_MAG_FILTER, filter);
}

const CFrameBufferObject* CFrameBufferObject::ChainEnd() const
{
    const CFrameBufferObject* end = this;
    while (end->m_companion)
        end = end->m_companion.get();
    return end;
}

bool CFrameBufferObject::BindTexture(GLint wrap, GLint filter, GLenum point)
{
    const CFrameBufferObject* end = ChainEnd();
    const GLuint texture = end->GetAttachmentTexture(point);
    if (!texture)
        return false;
    glBindTexture(end->m_textureTarget, texture);
    glEnable(end->m_textureTarget);
    if (wrap > 0) {
        glTexParameteri(end->m_textureTarget, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(end->m_textureTarget, GL_TEXTURE_WRAP_T, wrap);
    }
    if (filter > 0) {
        glTexParameteri(end->m_textureTarget, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(end->m_textureTarget, GL_TEXTURE_MAG_FILTER, filter);
    }
    return true;
}

void CFrameBufferObject::UnbindTexture()
{
    const CFrameBufferObject* end = ChainEnd();
    glBindTexture(end->m_textureTarget, 0);
    glDisable(end->m_textureTarget);
}

void CFrameBufferObject::DrawAttachment(GLenum point)
{
    const CFrameBufferObject* end = ChainEnd();
    if (!end->GetAttachmentTexture(point))
        return;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, end->m_width, 0, end->m_height, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    if (GL()->activeTexture)
        GL()->activeTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    BindTexture(0, 0, point);
    const float s = end->m_textureTarget == GL_TEXTURE_RECTANGLE ? static_cast<float>(end->m_width) : 1.0f;
    const float t = end->m_textureTarget == GL_TEXTURE_RECTANGLE ? static_cast<float>(end->m_height) : 1.0f;
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(s, 0);
    glVertex2f(static_cast<float>(end->m_width), 0);
    glTexCoord2f(s, t);
    glVertex2f(static_cast<float>(end->m_width), static_cast<float>(end->m_height));
    glTexCoord2f(0, t);
    glVertex2f(0, static_cast<float>(end->m_height));
    glEnd();
    UnbindTexture();
    if (blend)
        glEnable(GL_BLEND);
    if (lighting)
        glEnable(GL_LIGHTING);
    if (depth)
        glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace orvia
