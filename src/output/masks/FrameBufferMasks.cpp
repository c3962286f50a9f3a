#include "output/masks/FrameBufferMasks.h"

#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/masks/MaskingStructures.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"

#include <vector>

namespace orvia {

namespace {

// Drops, when its thread ends, the structures the thread left in the
// registries of buffers that still exist.
struct MaskThreadExitCleanup
{
    std::vector<std::weak_ptr<CFrameBufferMasks::Registry>> registries;
    ~MaskThreadExitCleanup()
    {
        const std::thread::id self = std::this_thread::get_id();
        for (const auto& weak : registries) {
            std::unique_ptr<CMaskingStructures> left;
            if (const auto registry = weak.lock()) {
                std::lock_guard lock(registry->lock);
                const auto it = registry->structures.find(self);
                if (it != registry->structures.end()) {
                    left = std::move(it->second);
                    registry->structures.erase(it);
                }
            }
        }
    }
};

thread_local MaskThreadExitCleanup t_maskExitCleanup;

bool DrawsThroughPbuffers()
{
    CGL* current = GL(ContextTypeCurrent);
    return current && current == GL(ContextTypePBuf);
}

} // namespace

CFrameBufferMasks::CFrameBufferMasks(CFrameBuffer& buffer)
    : m_buffer(buffer), m_registry(std::make_shared<Registry>())
{
}

CFrameBufferMasks::~CFrameBufferMasks()
{
    // What other threads left is dropped with the buffer: GL names are freed
    // only where a context is current (the frame-buffer objects) or handed
    // to the next holder of one (the programs).
    std::lock_guard lock(m_registry->lock);
    m_registry->structures.clear();
}

CMaskingStructures& CFrameBufferMasks::ForThisThread()
{
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard lock(m_registry->lock);
    std::unique_ptr<CMaskingStructures>& slot = m_registry->structures[self];
    if (!slot) {
        slot = std::make_unique<CMaskingStructures>(*this);
        t_maskExitCleanup.registries.push_back(m_registry);
    }
    return *slot;
}

size_t CFrameBufferMasks::GetThreadCount() const
{
    std::lock_guard lock(m_registry->lock);
    return m_registry->structures.size();
}

void CFrameBufferMasks::SetContextHooks(std::function<bool()> acquire, std::function<void()> release)
{
    std::lock_guard lock(m_hookLock);
    m_acquireContext = std::move(acquire);
    m_releaseContext = std::move(release);
}

QString CFrameBufferMasks::TargetName() const
{
    return QStringLiteral("Mask FB%1%2").arg(m_buffer.GetNumber()).arg(DrawsThroughPbuffers() ? " PBuf" : "");
}

int32_t CFrameBufferMasks::GetSampleCount() const
{
    if (m_buffer.GetNumber() != 0)
        return m_antialiasSamples.load();
    GLint samples = 0;
    if (EglContext::Current())
        glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

CMaskTarget* CFrameBufferMasks::GetMaskTarget()
{
    if (!EglContext::Current())
        return nullptr;
    int32_t width = m_buffer.GetWidth();
    int32_t height = m_buffer.GetHeight();
    if (IsViewportSizing()) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
    }
    const uint32_t flags = CMaskTarget::FlagsFor(GetSampleCount());
    CMaskTarget* target = ForThisThread().EnsureTarget(TargetName(), width, height, flags);
    if (!target)
        m_buffer.SetErrorMessage(QStringLiteral("Mask generation failed!"));
    return target;
}

void CFrameBufferMasks::ReleaseForThisThread()
{
    std::unique_ptr<CMaskingStructures> structure;
    {
        std::lock_guard lock(m_registry->lock);
        const auto it = m_registry->structures.find(std::this_thread::get_id());
        if (it == m_registry->structures.end())
            return;
        structure = std::move(it->second);
        m_registry->structures.erase(it);
    }
    bool acquired = false;
    std::function<void()> release;
    if (!EglContext::Current()) {
        std::lock_guard lock(m_hookLock);
        acquired = m_acquireContext && m_acquireContext();
        release = m_releaseContext;
    }
    structure.reset();
    if (acquired && release)
        release();
}

} // namespace orvia
