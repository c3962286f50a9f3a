#include "output/compositor/OutputFrameCapture.h"

#include "gl/GLSelect.h"
#include "gl/HostGL.h"
#include "platform/egl/ColourWrites.h"
#include "platform/egl/DeferredColour.h"
#include "platform/egl/DepthStencilWrites.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLEntries.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

struct BufferEntries
{
    PFNGLGENBUFFERSPROC gen = ProcessGL().GenBuffers;
    PFNGLBINDBUFFERPROC bind = ProcessGL().BindBuffer;
    PFNGLBUFFERDATAPROC data = ProcessGL().BufferData;
    PFNGLDELETEBUFFERSPROC remove = ProcessGL().DeleteBuffers;
    PFNGLMAPBUFFERPROC map = ProcessGL().MapBuffer;
    PFNGLUNMAPBUFFERPROC unmap = ProcessGL().UnmapBuffer;
    PFNGLBLENDFUNCSEPARATEPROC blendSeparate = ProcessGL().BlendFuncSeparate;
    // Optional: clears a box of a texture without drawing (the box of a
    // limited frame).
    PFNGLCLEARTEXSUBIMAGEPROC clearTexSub = ProcessGL().ClearTexSubImage;
    bool Complete() const { return gen && bind && data && remove && map && unmap && blendSeparate; }
};

const BufferEntries& Buffers()
{
    static const BufferEntries entries;
    return entries;
}

// Mesa's software rasterizers (the current context's renderer).
bool IsEmptyBox(const ScissorBox& box)
{
    return box[2] <= 0 || box[3] <= 0;
}

// The smallest box holding both (an empty one adds nothing).
ScissorBox UniteBoxes(const ScissorBox& a, const ScissorBox& b)
{
    if (IsEmptyBox(a))
        return b;
    if (IsEmptyBox(b))
        return a;
    const int32_t left = std::min(a[0], b[0]);
    const int32_t bottom = std::min(a[1], b[1]);
    const int32_t right = std::max(a[0] + a[2], b[0] + b[2]);
    const int32_t top = std::max(a[1] + a[3], b[1] + b[3]);
    return {left, bottom, right - left, top - bottom};
}

bool IsSoftwareRenderer()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(renderer, name))
            return true;
    return false;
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
    // The depth and stencil are one texture (a render buffer when
    // multisampled), so that the box of a limited frame is cleared as a
    // texture.
    // The colour is stored in the order it is read back in.
    const uint32_t order = format == GL_BGRA ? CFrameBufferObject::kColourBgra : 0u;
    const uint32_t flags = CFrameBufferObject::kCanvasFlags | CFrameBufferObject::kDepthTexture |
                           CFrameBufferObject::SampleFlagsFor(samples) | order;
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
    m_held = {-1, -1};
    // New textures hold nothing known.
    m_depthStencil = {};
    m_softwareRenderer = IsSoftwareRenderer();
    return m_buffers[0] != 0 && m_buffers[1] != 0;
}

void COutputFrameCapture::Destroy()
{
    if (const GLuint colour = m_fbo.IsValid() ? m_fbo.GetAttachmentTexture(GL_COLOR_ATTACHMENT0) : 0)
        DeferredColour::Drop(colour);
    m_stale = {0, 0, 0, 0};
    m_fillChecked = false;
    if (m_buffers[0] && EglContext::Current() && Buffers().Complete())
        Buffers().remove(2, m_buffers.data());
    m_buffers = {0, 0};
    m_fbo.Cleanup();
    m_clip.reset();
    m_held = {-1, -1};
    m_queued = 0;
    m_depthStencil = {};
    m_width = m_height = 0;
}

bool COutputFrameCapture::BeginFrame(const ScissorBox* limit)
{
    // Anything an unfinished frame left waiting is done first.
    DeferredColour::Flush();
    if (!IsValid() || !m_fbo.Bind(GL_FRAMEBUFFER))
        return false;
    glViewport(0, 0, m_width, m_height);
    const ScissorBox whole{0, 0, m_width, m_height};
    // The box of a limited frame takes in the box a frame composed in
    // memory left without its pixels here.
    ScissorBox limited{0, 0, 0, 0};
    if (limit)
        limited = UniteBoxes(*limit, m_stale);
    const ScissorBox* box = limit ? &limited : nullptr;
    m_frameBox = box ? *box : whole;
    m_stale = {0, 0, 0, 0};
    m_clip.reset();
    if (box)
        m_clip.emplace(*GL(ContextTypeCurrent), *box);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    glClearDepth(1.0);
    const DepthStencilClear depthStencil = PlanDepthStencilClear(box != nullptr);
    // A software renderer clears a whole frame tile by tile on its drawing
    // threads, a short row of each tile at a time; filling the textures row
    // by row costs about half as much CPU (a 1920 x 1080 frame: about 10 ms
    // against 5 on a busy machine). Other renderers clear fastest by glClear.
    const ScissorBox* fill = box ? box : (m_softwareRenderer ? &whole : nullptr);
    const ScissorBox* depthStencilFill = depthStencil == DepthStencilClear::kWhole ? &whole : fill;
    // The colour box of a limited frame may wait (a frame composed in
    // memory never needs it), once a fill has gone through.
    const bool colourWaits = box && m_composeInMemory && m_fillChecked;
    const ColourFill colour = colourWaits ? ColourFill::kWaits : ColourFill::kNow;
    if (fill && FillBoxes(*fill, depthStencil == DepthStencilClear::kNone ? nullptr : depthStencilFill, colour)) {
        NoteDepthStencilCleared(depthStencil);
        m_fillChecked = true;
    } else {
        // Scissored to the box of a limited frame: only the box's depth and
        // stencil are cleared then.
        ClearByDrawing(depthStencil != DepthStencilClear::kNone);
        NoteDepthStencilCleared(box && depthStencil == DepthStencilClear::kWhole ? DepthStencilClear::kFrameBox
                                                                                 : depthStencil);
    }
    NoteColourCleared(m_frameBox);
    m_coveragePrevious = CHostGL::SetCoverageAlpha(true);
    // What a scene draws with its default blending now keeps alpha a coverage.
    Buffers().blendSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

bool COutputFrameCapture::TakeComposedFrame(DeferredColour::Frame* frame)
{
    const GLuint colour = IsValid() && !m_fbo.IsMultisampled() ? m_fbo.GetAttachmentTexture(GL_COLOR_ATTACHMENT0) : 0;
    if (!colour || !DeferredColour::Take(colour, frame))
        return false;
    // The target keeps the frame before in the box: the next frame's box
    // takes it in.
    m_stale = UniteBoxes(m_stale, {frame->cleared[0], frame->cleared[1], frame->cleared[2], frame->cleared[3]});
    FinishDrawing();
    m_lastReadRows = 0;
    m_lastReadColumns = 0;
    return true;
}

void COutputFrameCapture::NoteColourCleared(const ScissorBox& box)
{
    // A drawing that knows the box holds transparent black until it is
    // written may copy its pixels in (a crawl's strip). The colour is made
    // as AttachColourTexture makes it.
    const GLuint colour = m_fbo.IsMultisampled() ? 0 : m_fbo.GetAttachmentTexture(GL_COLOR_ATTACHMENT0);
    if (!colour)
        return;
    const bool bgra = m_format == GL_BGRA;
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    ColourWrites::NoteCleared(static_cast<GLuint>(framebuffer), {box[0], box[1], box[2], box[3]},
                              {colour, bgra ? GL_RGBA : GL_RGBA8, static_cast<GLenum>(bgra ? GL_BGRA : GL_RGBA),
                               m_width, m_height});
}

COutputFrameCapture::DepthStencilClear COutputFrameCapture::PlanDepthStencilClear(bool limited)
{
    // Written since the last look: a watched call, or a test that was on
    // then and may have drawn with no further call.
    const bool written = m_depthStencil.epoch != DepthStencilWrites::Epoch() || m_depthStencil.testsOn;
    if (written)
        m_depthStencil.clear = false;
    if (m_depthStencil.clear)
        return DepthStencilClear::kNone;
    // While a limited frame's drawing writes them, only its box is cleared
    // (as its colour): its drawing stays inside the box, and what an earlier
    // frame wrote outside waits there for a later clear. Once the writes
    // have stopped the whole target is cleared once, and then kept.
    return limited && written ? DepthStencilClear::kFrameBox : DepthStencilClear::kWhole;
}

void COutputFrameCapture::NoteDepthStencilCleared(DepthStencilClear cleared)
{
    if (cleared == DepthStencilClear::kWhole)
        m_depthStencil.clear = true;
    // Read after the clear: its own watched call is not a write to come.
    m_depthStencil.epoch = DepthStencilWrites::Epoch();
    m_depthStencil.testsOn = DepthStencilWrites::TestsEnabled();
}

void COutputFrameCapture::ClearByDrawing(bool depthStencil)
{
    if (!depthStencil) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The write masks gate a clear: depth and stencil are cleared whatever
    // the drawing before left them at.
    GLboolean depthWrites = GL_TRUE;
    GLint stencilWrites = -1;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilWrites);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDepthMask(depthWrites);
    glStencilMask(static_cast<GLuint>(stencilWrites));
}

bool COutputFrameCapture::FillBoxes(const ScissorBox& box, const ScissorBox* depthStencilBox, ColourFill colourFill)
{
    // A scissored glClear is drawn as a quad by software renderers, which
    // costs about as much as the whole frame's clear; the textures' boxes are
    // filled directly with the same values (transparent black, depth 1,
    // stencil 0).
    if (!Buffers().clearTexSub || m_fbo.IsMultisampled())
        return false;
    const GLuint colour = m_fbo.GetAttachmentTexture(GL_COLOR_ATTACHMENT0);
    const GLuint depthStencil = m_fbo.GetAttachmentTexture(GL_DEPTH_ATTACHMENT);
    if (!colour || !depthStencil)
        return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    static constexpr uint8_t kTransparent[4] = {0, 0, 0, 0};
    // Depth in the upper 24 bits, stencil in the lower 8.
    static constexpr uint32_t kFarEmpty = 0xFFFFFF00u;
    if (depthStencilBox) {
        const ScissorBox& ds = *depthStencilBox;
        Buffers().clearTexSub(depthStencil, 0, ds[0], ds[1], 0, ds[2], ds[3], 1, GL_DEPTH_STENCIL,
                              GL_UNSIGNED_INT_24_8, &kFarEmpty);
    }
    if (colourFill == ColourFill::kWaits) {
        GLint framebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        DeferredColour::DeferClear(static_cast<GLuint>(framebuffer), {colour, 0, 0, m_width, m_height},
                                   {box[0], box[1], box[2], box[3]});
    }
    // A clear that could not be left waiting is made now.
    if (colourFill == ColourFill::kNow || !DeferredColour::IsWaiting())
        Buffers().clearTexSub(colour, 0, box[0], box[1], 0, box[2], box[3], 1, GL_RGBA, GL_UNSIGNED_BYTE, kTransparent);
    // A refused fill is drawn by glClear instead (the clip is set already).
    return glGetError() == GL_NO_ERROR;
}

void COutputFrameCapture::FinishDrawing()
{
    // What waits is in the target before it is read or resolved.
    DeferredColour::Flush();
    CHostGL::SetCoverageAlpha(m_coveragePrevious);
    m_clip.reset();
    if (IsValid())
        m_fbo.Unbind(); // resolves a multisampled picture into its companion
}

void COutputFrameCapture::ClampRows(int32_t& y, int32_t& rows) const
{
    if (rows < 0) {
        y = 0;
        rows = m_height;
    }
    y = std::clamp(y, 0, m_height);
    rows = std::clamp(rows, 0, m_height - y);
}

bool COutputFrameCapture::EndFrameInto(uint8_t* destination, size_t bytes, int32_t y, int32_t rows, int32_t x,
                                       int32_t columns)
{
    FinishDrawing();
    m_lastReadRows = 0;
    if (!IsValid() || !destination || bytes < FrameBytes())
        return false;
    ClampRows(y, rows);
    if (columns < 0) {
        x = 0;
        columns = m_width;
    }
    x = std::clamp(x, 0, m_width);
    columns = std::clamp(columns, 0, m_width - x);
    if (rows == 0 || columns == 0)
        return true;
    GLint alignment = 4;
    GLint rowLength = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Part of each row: the destination's rows stay a whole frame's.
    const bool partRows = columns != m_width;
    if (partRows)
        glPixelStorei(GL_PACK_ROW_LENGTH, m_width);
    uint8_t* start = destination + (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    const bool ok = m_fbo.ReadPixels(x, y, columns, rows, m_format, start);
    if (partRows)
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    m_lastReadRows = ok ? rows : 0;
    m_lastReadColumns = columns;
    return ok;
}

bool COutputFrameCapture::EndFrame(int32_t frame, int32_t y, int32_t rows)
{
    FinishDrawing();
    if (!IsValid())
        return false;
    ClampRows(y, rows);
    if (m_queued == 2) {
        // The caller did not take the older frame: it is dropped.
        m_queued = 1;
    }
    const int32_t index = m_next;
    Buffers().bind(GL_PIXEL_PACK_BUFFER, m_buffers[static_cast<size_t>(index)]);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The rows land where they stand in a whole frame: the buffer keeps the
    // others from the frame it held.
    const uintptr_t offset = static_cast<uintptr_t>(y) * static_cast<uintptr_t>(m_width) * 4;
    const bool ok = rows == 0 || m_fbo.ReadPixels(0, y, m_width, rows, m_format, reinterpret_cast<void*>(offset));
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    Buffers().bind(GL_PIXEL_PACK_BUFFER, 0);
    m_lastReadRows = ok ? rows : 0;
    m_lastReadColumns = m_width;
    if (!ok) {
        m_held[static_cast<size_t>(index)] = -1;
        return false;
    }
    m_frames[static_cast<size_t>(index)] = frame;
    m_held[static_cast<size_t>(index)] = frame;
    m_next = 1 - index;
    ++m_queued;
    return true;
}

bool COutputFrameCapture::HasCompleted(bool flush) const
{
    return flush ? m_queued > 0 : m_queued > 1;
}

int32_t COutputFrameCapture::OldestQueuedFrame() const
{
    if (m_queued == 0)
        return -1;
    return m_frames[static_cast<size_t>(m_queued == 2 ? m_next : 1 - m_next)];
}

int32_t COutputFrameCapture::TakeCompleted(uint8_t* destination, size_t bytes, int32_t y, int32_t rows)
{
    if (m_queued == 0 || !destination || bytes < FrameBytes())
        return -1;
    ClampRows(y, rows);
    // The oldest queued frame is the one not read into last.
    const int32_t index = m_queued == 2 ? m_next : 1 - m_next;
    if (rows == 0) {
        --m_queued;
        return m_frames[static_cast<size_t>(index)];
    }
    Buffers().bind(GL_PIXEL_PACK_BUFFER, m_buffers[static_cast<size_t>(index)]);
    const void* mapped = Buffers().map(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    int32_t frame = -1;
    if (mapped) {
        const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(m_width) * 4;
        std::memcpy(destination + offset, static_cast<const uint8_t*>(mapped) + offset,
                    static_cast<size_t>(rows) * static_cast<size_t>(m_width) * 4);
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
