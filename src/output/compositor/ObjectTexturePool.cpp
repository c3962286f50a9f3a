#include "output/compositor/ObjectTexturePool.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCanvasView.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"

namespace orvia {

namespace {

// The largest side of an object-texture target (a frame of the largest
// standard, 3840 x 2160, fits).
constexpr int32_t kMaxTargetSide = 4096;

} // namespace

CObjectTexturePool::CObjectTexturePool(CFrameBuffer& buffer) : m_buffer(buffer) {}

CObjectTexturePool::~CObjectTexturePool() = default;

bool CObjectTexturePool::HasCanvasView() const
{
    return m_buffer.GetCanvasView() != nullptr;
}

bool CObjectTexturePool::MakeViewContextCurrent()
{
    IOutputCanvasView* view = m_buffer.GetCanvasView();
    if (!view)
        return false;
    if (EglContext::Current())
        return true;
    m_madeViewCurrent = view->MakeCurrent(true);
    return m_madeViewCurrent;
}

void CObjectTexturePool::ReleaseViewContext()
{
    if (!m_madeViewCurrent)
        return;
    m_madeViewCurrent = false;
    if (IOutputCanvasView* view = m_buffer.GetCanvasView())
        view->MakeCurrent(false);
}

void CObjectTexturePool::InvalidateView()
{
    if (IOutputCanvasView* view = m_buffer.GetCanvasView())
        view->Invalidate();
}

IObjectTextureTarget* CObjectTexturePool::FindTarget(int32_t width, int32_t height, int32_t startFrame)
{
    // Only targets made on the current context match: frame-buffer objects
    // are not shared between contexts, so each context keeps its own.
    for (const Pooled& pooled : m_pool) {
        if (pooled.target->GetWidth() == width && pooled.target->GetHeight() == height
            && pooled.startFrame == startFrame && pooled.target->Framebuffer().IsOnCurrentContext()) {
            return pooled.target.get();
        }
    }
    return nullptr;
}

IObjectTextureTarget* CObjectTexturePool::CreateTarget(int32_t width, int32_t height, int32_t startFrame,
                                                       uint32_t flags)
{
    (void)flags;
    if (width <= 0 || height <= 0 || width > kMaxTargetSide || height > kMaxTargetSide || !EglContext::Current())
        return nullptr;
    auto target = std::make_unique<FramebufferTextureTarget>(width, height);
    if (!target->IsValid()) {
        CLogger::Instance().Log(15, "FBO", "FB%d could not make an object-texture target of %d x %d",
                                m_buffer.GetNumber(), width, height);
        return nullptr;
    }
    m_pool.push_back({std::move(target), startFrame});
    return m_pool.back().target.get();
}

} // namespace orvia
