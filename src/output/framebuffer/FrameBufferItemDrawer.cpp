#include "output/framebuffer/FrameBufferItemDrawer.h"

#include "output/compositor/FrameDescription.h"
#include "output/framebuffer/FrameBuffer.h"

namespace orvia {

FrameDescription CFrameBufferItemDrawer::Describe(OnAirFrame& onAir, const CompositeTarget& target) const
{
    CFrameBuffer& fb = m_buffer;
    FrameDescription frame;
    frame.onAir = &onAir;
    frame.target = target;
    frame.bufferNumber = fb.GetNumber();
    frame.cueFrame = fb.GetCueFrame();
    frame.fieldOneFirst = fb.GetOption(OutputOption::kFieldOneFirst) != 0;
    frame.readBack = fb.GetFeature(OutputFeature::kNoReadback) == 0;
    frame.yuvaOutput = fb.GetOption(OutputOption::kYuvaOutput) != 0;
    frame.readbackStrips = fb.GetReadbackStrips();
    frame.timing = fb.GetTimingStatistics() ? &fb.GetTimingStats() : nullptr;
    return frame;
}

void CFrameBufferItemDrawer::BeginFrame()
{
    m_buffer.NotifyOverlayLayer(IOverlayLayer::OutputEvent::FrameBegins);
}

void CFrameBufferItemDrawer::BeginPass(int32_t field)
{
    m_buffer.SetTransportMode(field);
}

bool CFrameBufferItemDrawer::DrawItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass)
{
    return m_buffer.RenderItem(item, frame, field, firstPass);
}

bool CFrameBufferItemDrawer::IsOutputHeld() const
{
    return m_buffer.IsOutputHeld();
}

std::shared_ptr<CFrameBufferObject> CFrameBufferItemDrawer::EffectTarget()
{
    return m_buffer.EnsureEffectTarget();
}

void CFrameBufferItemDrawer::ArmEffect(const IOutputCutEffect& effect)
{
    // The pair it belongs to: the one a play chose, else the defaults.
    const bool current = &effect == m_buffer.GetCurrentEffect(false) || &effect == m_buffer.GetCurrentEffect(true);
    if (current) {
        m_buffer.SetupCurrentEffects();
    } else {
        m_buffer.SetupEffect(nullptr);
    }
}

bool CFrameBufferItemDrawer::TranscodeYuva()
{
    return m_buffer.TranscodeYuva();
}

bool CFrameBufferItemDrawer::GetCaptureTarget(int32_t strip, uint8_t** address)
{
    return m_buffer.GetCaptureTarget(strip, address) >= 0;
}

void CFrameBufferItemDrawer::ReadRows(int32_t y, int32_t rows, int32_t width, uint32_t format, uint8_t* address)
{
    m_buffer.ReadOutputRows(y, rows, width, format, address);
}

void CFrameBufferItemDrawer::FinishCaptureStrip(int32_t strip)
{
    m_buffer.FinishCaptureStrip(strip);
}

void CFrameBufferItemDrawer::ReportError(const QString& text)
{
    m_buffer.SetErrorMessage(text);
}

} // namespace orvia
