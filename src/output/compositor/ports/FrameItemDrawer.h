#pragma once

// IFrameItemDrawer: what the compositor asks of the output it draws a frame
// for, while the frame is drawn: the per-item draw, the cut effects' state
// and target, the read-back into the back-end's capture targets, and the
// notices around the frame and its passes. Everything the compositor only
// reads comes once per frame in its FrameDescription; this holds the calls
// that act, or whose answer may change while the frame is drawn. The frame
// buffer side implements it (CFrameBufferItemDrawer).

#include <cstdint>
#include <memory>

class QString;

namespace orvia {

class CFrameBufferObject;
class CPlayItem;
class IOutputCutEffect;

class IFrameItemDrawer
{
public:
    virtual ~IFrameItemDrawer() = default;

    // The frame begins: the output's overlay layer hears of it.
    virtual void BeginFrame() = 0;
    // A pass (field 0 progressive; 2 then 1 interlaced) begins: the output's
    // transport shows that field.
    virtual void BeginPass(int32_t field) = 0;

    // Draws one pass of `item` at the output's `frame`; true when the item
    // has nothing left to play.
    virtual bool DrawItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) = 0;
    // Whether the output holds its frame (no item counts as finished).
    virtual bool IsOutputHeld() const = 0;

    // The target a running cut effect's scene is drawn into, made on this
    // thread's context the first time; null without a context.
    virtual std::shared_ptr<CFrameBufferObject> EffectTarget() = 0;
    // Readies `effect` (not armed) to draw: the pair a play chose when it is
    // one of them, else the output's defaults.
    virtual void ArmEffect(const IOutputCutEffect& effect) = 0;

    // The back-end's own YUVA conversion of the frame (option 37); false
    // when it has none and the compositor converts.
    virtual bool TranscodeYuva() = 0;
    // The address strip `strip` is read into (null for a bound pixel-pack
    // buffer); false when the back-end has no capture target for it.
    virtual bool GetCaptureTarget(int32_t strip, uint8_t** address) = 0;
    virtual void ReadRows(int32_t y, int32_t rows, int32_t width, uint32_t format, uint8_t* address) = 0;
    virtual void FinishCaptureStrip(int32_t strip) = 0;

    // A drawing or read-back that threw, as the output's error text.
    virtual void ReportError(const QString& text) = 0;
};

} // namespace orvia
