#include "output/compositor/FilterResources.h"

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/masks/FrameBufferMasks.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

namespace orvia {

CFilterResources::CFilterResources(CFrameBuffer& buffer) : m_buffer(buffer) {}

CFilterResources::~CFilterResources() = default;

void CFilterResources::SetQualitySamples(int32_t code)
{
    if (code != kQuality4Samples && code != kQuality8Samples)
        return;
    if (code != m_qualityCode)
        m_quality.reset();
    m_qualityCode = code;
}

void CFilterResources::TargetSize(int32_t* width, int32_t* height) const
{
    *width = m_buffer.GetWidth();
    *height = m_buffer.GetHeight();
    if (m_buffer.GetMasks().IsViewportSizing() || *width <= 0 || *height <= 0) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        *width = viewport[2];
        *height = viewport[3];
    }
}

IOutputTarget* CFilterResources::GetFilterTarget()
{
    if (!EglContext::Current())
        return nullptr;
    int32_t width = 0;
    int32_t height = 0;
    TargetSize(&width, &height);
    if (width <= 0 || height <= 0)
        return nullptr;
    const QString name = QStringLiteral("Filter FB%1").arg(m_buffer.GetNumber());
    const uint32_t flags = CMaskTarget::FlagsFor(0);
    if (m_target && m_target->Matches(width, height, flags) && m_target->Object().GetName() == name)
        return m_target.get();
    m_target.reset();
    auto target = std::make_unique<CMaskTarget>(name);
    if (!target->Create(width, height, flags)) {
        CLogger::Instance().Log(15, "FBO", "Could not initialize %s FBO with format %x", qPrintable(name), flags);
        return nullptr;
    }
    m_target = std::move(target);
    return m_target.get();
}

CFilterProgram* CFilterResources::Linked(std::unique_ptr<CFilterProgram>& slot, CFilterProgram::Kind kind)
{
    if (!EglContext::Current())
        return nullptr;
    if (!slot)
        slot = std::make_unique<CFilterProgram>(kind);
    return slot->IsLinked() ? slot.get() : nullptr;
}

IOutputProgram* CFilterResources::GetQualityFilterProgram()
{
    const auto kind =
        m_qualityCode == kQuality4Samples ? CFilterProgram::Kind::Quality4x : CFilterProgram::Kind::Quality8x;
    return Linked(m_quality, kind);
}

IOutputProgram* CFilterResources::GetAlphaMapProgram()
{
    return Linked(m_alphaMap, CFilterProgram::Kind::AlphaMap);
}

void CFilterResources::GetOutputSize(int32_t* width, int32_t* height) const
{
    // The buffer draws off screen: the composite covers what the filter
    // target covers, the buffer's picture without one.
    if (m_target) {
        *width = m_target->GetWidth();
        *height = m_target->GetHeight();
        return;
    }
    *width = m_buffer.GetWidth();
    *height = m_buffer.GetHeight();
}

void CFilterResources::GetFrameRect(int32_t* width, int32_t* height) const
{
    CS standard;
    m_buffer.GetCS(&standard);
    *width = standard.width;
    *height = standard.height;
}

} // namespace orvia
