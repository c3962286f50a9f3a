#include "output/render/OutputFrameCapture.h"

#include "gl/HostGL.h"
#include "platform/gl/EglContext.h"
#include "platform/gl/GLProc.h"
#include "platform/log/Logger.h"

#include <cstring>

namespace orvia {

namespace {

struct BufferEntries
{
    PFNGLGENBUFFERSPROC gen = GetGLProcAs<PFNGLGENBUFFERSPROC>("glGenBuffers");
    PFNGLBINDBUFFERPROC bind = GetGLProcAs<PFNGLBINDBUFFERPROC>("glBindBuffer");
    PFNGLBUFFERDATAPROC data = GetGLProcAs<PFNGLBUFFERDATAPROC>("glBufferData");
    PFNGLDELETEBUFFERSPROC remove = GetGLProcAs<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    PFNGLMAPBUFFERPROC map = GetGLProcAs<PFNGLMAPBUFFERPROC>("glMapBuffer");
    PFNGLUNMAPBUFFERPROC unmap = GetGLProcAs<PFNGLUNMAPBUFFERPROC>("glUnmapBuffer");
    PFNGLBLENDFUNCSEPARATEPROC blendSeparate = GetGLProcAs<PFNGLBLENDFUNCSEPARATEPROC>("glBlendFuncSeparate");
    bool Complete() const { return gen && bind && data && remove && map && unmap && blendSeparate; }
};

const BufferEntries& Buffers()
{
    static const BufferEntries entries;
    return entries;
}

uint32_t SampleFlags(int32_t samples)
{
    if (samples >= 8)
        return 0x4000;
    if (samples >= 4)
        return 0x2000;
    if (samples >= 2)
        return 0x1000;
    return 0;
}

} // namespace

COutputFrameCapture::~COutputFrameCapture()
{
    Destroy();
}

bool COutputFrameCapture::Create(int32_t width, int32_t height, int32_t samples, uint32_t format)
{
    if (IsValid() && width == m_width && height == m_height && samples == m_samples && format == m_format)
        return true;
    Destroy();
    if (!Buffers().Complete() || !EglContext::Current()) {
        CLogger::Instance().Log(7, "FB", "Output capture needs pixel-buffer objects and a current context");
        return false;
    }
    const uint32_t flags = CFrameBufferObject::kCanvasFlags | SampleFlags(samples);
    if (!m_fbo.Create(height, width, flags))
        return false;
    m_width = m_fbo.Width();
    m_height = m_fbo.Height();
    m_samples = samples;
    m_format = format;
    Buffers().gen(2, m_buffers.data());
    for (GLuint buffer : m_buffers) {
        Buffers().bind(GL_PIXEL_PACK_BUFFER, buffer);
        Buffers().data(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(FrameBytes()), nullptr, GL_STREAM_READ);
    }
    Buffers().bind(GL_PIXEL_PACK_BUFFER, 0);
    m_next = 0;
    m_queued = 0;
    return m_buffers[0] != 0 && m_buffers[1] != 0;
}

void COutputFrameCapture::Destroy()
{
    if (m_buffers[0] && EglContext::Current() && Buffers().Complete())
        Buffers().remove(2, m_buffers.data());
    m_buffers = {0, 0};
    m_fbo.Cleanup();
    m_queued = 0;
    m_width = m_height = 0;
}

bool COutputFrameCapture::BeginFrame()
{
    if (!IsValid() || !m_fbo.Bind(GL_FRAMEBUFFER))
        return false;
    glViewport(0, 0, m_width, m_height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_coveragePrevious = CHostGL::SetCoverageAlpha(true);
    // What a scene draws with its default blending now keeps alpha a coverage.
    Buffers().blendSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

bool COutputFrameCapture::EndFrame(int32_t frame)
{
    CHostGL::SetCoverageAlpha(m_coveragePrevious);
    if (!IsValid())
        return false;
    m_fbo.Unbind(); // resolves a multisampled picture into its companion
    if (m_queued == 2) {
        // The caller did not take the older frame: it is dropped.
        m_queued = 1;
    }
    const int32_t index = m_next;
    Buffers().bind(GL_PIXEL_PACK_BUFFER, m_buffers[static_cast<size_t>(index)]);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const bool ok = m_fbo.ReadPixels(0, 0, m_width, m_height, m_format, nullptr);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    Buffers().bind(GL_PIXEL_PACK_BUFFER, 0);
    if (!ok)
        return false;
    m_frames[static_cast<size_t>(index)] = frame;
    m_next = 1 - index;
    ++m_queued;
    return true;
}

bool COutputFrameCapture::HasCompleted(bool flush) const
{
    return flush ? m_queued > 0 : m_queued > 1;
}

int32_t COutputFrameCapture::TakeCompleted(uint8_t* destination, size_t bytes)
{
    if (m_queued == 0 || !destination || bytes < FrameBytes())
        return -1;
    // The oldest queued frame is the one not read into last.
    const int32_t index = m_queued == 2 ? m_next : 1 - m_next;
    Buffers().bind(GL_PIXEL_PACK_BUFFER, m_buffers[static_cast<size_t>(index)]);
    const void* mapped = Buffers().map(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    int32_t frame = -1;
    if (mapped) {
        std::memcpy(destination, mapped, FrameBytes());
        Buffers().unmap(GL_PIXEL_PACK_BUFFER);
        frame = m_frames[static_cast<size_t>(index)];
    } else {
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    Buffers().bind(GL_PIXEL_PACK_BUFFER, 0);
    --m_queued;
    return frame;
}

} // namespace orvia
