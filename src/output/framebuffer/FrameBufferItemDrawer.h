#pragma once

// CFrameBufferItemDrawer: a frame buffer as the compositor sees it while
// it draws a frame (IFrameItemDrawer), and the description of each frame
// it draws (Describe). The buffer's channel owns one over its buffer.

#include "output/compositor/ports/FrameItemDrawer.h"

namespace orvia {

class CFrameBuffer;
struct CompositeTarget;
struct FrameDescription;
struct OnAirFrame;

class CFrameBufferItemDrawer final : public IFrameItemDrawer
{
public:
    explicit CFrameBufferItemDrawer(CFrameBuffer& buffer) : m_buffer(buffer) {}

    // The frame of `onAir` into `target`, with the buffer's answers as they
    // stand now: taken once a frame, just before it is drawn.
    FrameDescription Describe(OnAirFrame& onAir, const CompositeTarget& target) const;

    void BeginFrame() override;
    void BeginPass(int32_t field) override;
    bool DrawItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override;
    bool IsOutputHeld() const override;
    std::shared_ptr<CFrameBufferObject> EffectTarget() override;
    void ArmEffect(const IOutputCutEffect& effect) override;
    bool TranscodeYuva() override;
    bool GetCaptureTarget(int32_t strip, uint8_t** address) override;
    void ReadRows(int32_t y, int32_t rows, int32_t width, uint32_t format, uint8_t* address) override;
    void FinishCaptureStrip(int32_t strip) override;
    void ReportError(const QString& text) override;

private:
    CFrameBuffer& m_buffer;
};

} // namespace orvia
