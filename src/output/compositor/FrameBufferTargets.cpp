#include "output/compositor/FrameBufferTargets.h"

#include "gl/CS.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/masks/FrameBufferMasks.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

namespace orvia {

namespace {

bool FramebufferObjectsSupported()
{
    return CFrameBufferTargets::HasFboTextures();
}

} // namespace

bool CFrameBufferTargets::HasFboTextures()
{
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    return table && table->GenFramebuffers && table->BindFramebuffer && table->FramebufferTexture2D;
}

namespace {

// Said once a process, with verbose logging.
std::atomic<bool> g_unsupportedLogged{false};

} // namespace

CFrameBufferTargets::CFrameBufferTargets(CFrameBuffer& buffer) : m_buffer(buffer) {}

CFrameBufferTargets::~CFrameBufferTargets() = default;

uint32_t CFrameBufferTargets::SampleBits(int32_t samples)
{
    return CFrameBufferObject::SampleFlagsFor(samples);
}

uint32_t CFrameBufferTargets::CanvasFormat(uint32_t format) const
{
    if (format != 0)
        return format;
    if (!EglContext::Current())
        return 0;
    GLint depth = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    uint32_t derived = depth == 16 ? CFrameBufferObject::kDepth16 : depth == 24 ? CFrameBufferObject::kDepth24 : depth == 32 ? CFrameBufferObject::kDepth32 : 0u;
    // Cards that take packed depth-stencil buffers get an 8-bit stencil too.
    if (CFrameBuffer::IsQuadroFx())
        derived |= CFrameBufferObject::kStencil8;
    return derived | SampleBits(TargetSamples()) | kColourTexture;
}

int32_t CFrameBufferTargets::TargetSamples() const
{
    if (m_buffer.GetNumber() != 0)
        return m_antialiasSamples.load();
    GLint contextSamples = 0;
    if (EglContext::Current())
        glGetIntegerv(GL_SAMPLES, &contextSamples);
    return contextSamples;
}

bool CFrameBufferTargets::CreateFeatureFBO()
{
    m_feature.reset();
    const int32_t width = m_buffer.GetWidth();
    const int32_t height = m_buffer.GetHeight();
    if (!EglContext::Current() || width <= 0 || height <= 0 || !HasFboTextures())
        return false;
    const uint32_t format = kFeatureFormat | SampleBits(TargetSamples());
    auto made = std::make_unique<CFrameBufferObject>(QStringLiteral("Feature FB%1").arg(m_buffer.GetNumber()));
    if (!made->Create(height, width, format)) {
        CLogger::Instance().Log(15, "FBO", "Could not initialize %s FBO with format %x", qPrintable(made->GetName()),
                                format);
        return false;
    }
    m_feature = std::move(made);
    return true;
}

bool CFrameBufferTargets::CreateCanvasFBO(int32_t width, int32_t height, bool rebuild, uint32_t format)
{
    CLogger& log = CLogger::Instance();
    if (!FramebufferObjectsSupported()) {
        if (log.IsEnabled() && !g_unsupportedLogged.exchange(true))
            log.Log(7, "Main", "FBO or FBO/Texture not supported; Cannot create CanvasFBO");
        return false;
    }
    uint32_t wanted = CanvasFormat(format);
    const bool elsewhere = m_canvas && !m_canvas->IsOnCurrentContext();
    if (wanted == 0 || width <= 0 || height <= 0) {
        if (!elsewhere)
            return m_canvas != nullptr;
        // Asked without a size on a context the target was not made on: it
        // is made again here as it was (its name means nothing on this one).
        width = m_canvas->Width();
        height = m_canvas->Height();
        wanted = wanted == 0 ? m_canvas->GetFlags() : wanted;
    }
    // A frame-buffer object belongs to the context that made it: on another
    // one the target is made again (the old one goes back to its own context
    // through the deletion queue).
    if (m_canvas && (rebuild || elsewhere || !m_canvas->HasSize(width, height) || !m_canvas->HasFlags(wanted)))
        m_canvas.reset();
    if (m_canvas)
        return true;
    auto made = std::make_unique<CFrameBufferObject>(QStringLiteral("Canvas FB%1").arg(m_buffer.GetNumber()));
    if (!made->Create(height, width, wanted)) {
        log.Log(15, "FBO", "Could not initialize %s FBO with format %x", qPrintable(made->GetName()), wanted);
        return false;
    }
    m_canvas = std::move(made);
    return true;
}

std::unique_ptr<CFrameBufferObject> CFrameBufferTargets::MakeSupersample(const QString& name, int32_t width,
                                                                         int32_t height)
{
    CLogger& log = CLogger::Instance();
    auto made = std::make_unique<CFrameBufferObject>(name);
    bool created = false;
    if (CFrameBuffer::IsQuadroFx()) {
        created = made->Create(height, width, kPackedSupersampleFormat);
        if (!created)
            log.Log(15, "FBO", "Could not initialize supersampled FBO with format %x", kPackedSupersampleFormat);
    } else {
        log.Log(7, "FBO", "Packed FBO not supported");
    }
    if (!created && !made->Create(height, width, kSupersampleFormat)) {
        log.Log(15, "FBO", "Could not initialize supersampled FBO with format %x", kSupersampleFormat);
        return nullptr;
    }
    const bool second = made->Bind(GL_FRAMEBUFFER) && made->AddColourAttachment(1);
    made->Unbind();
    if (!second) {
        log.Log(15, "FBO", "Could not initialize supersampled FBO with format %x", kSupersampleFormat);
        return nullptr;
    }
    return made;
}

CFrameBufferObject* CFrameBufferTargets::GetSupersampleFBO(bool forOutput)
{
    if (!EglContext::Current())
        return nullptr;
    const bool output = forOutput || GL(ContextTypeCurrent) == GL(ContextTypePBuf);
    std::unique_ptr<CFrameBufferObject>& slot = output ? m_outputSupersample : m_canvasSupersample;
    int32_t width = m_buffer.GetWidth();
    int32_t height = m_buffer.GetHeight();
    if (m_buffer.GetMasks().IsViewportSizing()) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
    }
    if (width <= 0 || height <= 0) {
        CS standard;
        m_buffer.GetCS(&standard);
        width = standard.width;
        height = standard.height;
    }
    // Kept while the size stays and the current context is the one that made
    // it (a frame-buffer object is not shared between contexts).
    if (slot && slot->HasSize(width, height) && slot->IsOnCurrentContext())
        return slot.get();
    slot.reset();
    try {
        slot = MakeSupersample(
            QStringLiteral("Supersample_FB%1_%2").arg(m_buffer.GetNumber()).arg(output ? "Output" : "Canvas"), width,
            height);
    } catch (...) {
        CLogger::Instance().Log(15, "FBO", "Exception creating supersampled FBO");
        slot.reset();
    }
    return slot.get();
}

void CFrameBufferTargets::Release()
{
    m_canvas.reset();
    m_outputSupersample.reset();
    m_canvasSupersample.reset();
    m_feature.reset();
}

} // namespace orvia
