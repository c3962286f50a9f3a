#pragma once

// IOutputCutEffect: a cut transition between messages ("Dissolve",
// "Static", "Push", "Wipe", "Hinge", "Page Turn") as an output uses it: its
// name and length in frames, whether the outgoing effect lies over the
// incoming one, its preparation on a frame buffer (the effect makes its
// picture object for that direction on first use), the picture size, owner
// and extent it draws with, its percentage keyed over its length, and the
// drawing of one frame (field 0, 1 or 2) over the item's picture. The
// effects subsystem implements it and makes effects by name
// (OutputCutEffectFactory.h); a frame buffer keeps a default pair and a
// current pair (CFrameBuffer::SetCutEffectIn, SetupEffect, RenderEffect);
// without effects every item cuts in and out.
//
// The drawing calls run on the thread that owns the output's GL context.
//
// Implemented by: the effects subsystem (src/effects/cuts/CutEffect.h)

#include <QString>

#include <cstdint>

namespace orvia {

class CFrameBuffer;
class RegKey;

class IOutputCutEffect
{
public:
    virtual ~IOutputCutEffect() = default;
    // The frames the transition runs (the effect answers 15 for a length
    // it cannot use).
    virtual int32_t GetLength() const = 0;
    // Draws frame `frame` (field 0, 1 or 2) of the effect; `out` for an
    // effect out.
    virtual void Render(int32_t frame, int32_t field, bool out) = 0;

    // The effect's type name; empty for an effect that has none.
    virtual QString GetName() const { return {}; }
    // The parameters automation edits (the frame-buffer effect proxy):
    // whether the effect has any; its direction text (Push, Wipe, Hinge and
    // Page Turn have one; the effect accepts or refuses a new text), its
    // fade flag (Dissolve and Static have none), and a new length in frames.
    virtual bool HasParameters() const { return false; }
    virtual QString GetDirection() const { return {}; }
    virtual bool SetDirection(const QString& direction)
    {
        (void)direction;
        return false;
    }
    virtual bool GetFade() const { return false; }
    virtual void SetFade(bool on) { (void)on; }
    virtual void SetLength(int32_t frames) { (void)frames; }
    // The layering flag: an outgoing effect drawn over the incoming one.
    virtual bool IsOutOnTop() const { return false; }
    // Prepares the effect on `buffer` for the direction (`incoming`); false
    // when it cannot be drawn there.
    virtual bool Prepare(CFrameBuffer& buffer, bool incoming)
    {
        (void)buffer;
        (void)incoming;
        return true;
    }
    virtual void SetOwner(CFrameBuffer* buffer) { (void)buffer; }
    // The picture the effect carries, in pixels, and the extent its picture
    // object covers in the standard projection.
    virtual void SetPictureSize(int32_t width, int32_t height)
    {
        (void)width;
        (void)height;
    }
    virtual int32_t GetPictureWidth() const { return 0; }
    virtual int32_t GetPictureHeight() const { return 0; }
    virtual void SetExtent(double width, double height)
    {
        (void)width;
        (void)height;
    }
    // Keys the effect's percentage from `from` at frame 0 to `to` at frame
    // `length`.
    virtual void AnimatePercent(int32_t from, int32_t to, int32_t length)
    {
        (void)from;
        (void)to;
        (void)length;
    }
    // The transition starts: progress 0 and the effect active.
    virtual void Arm() {}
    // Whether the effect has been set up for a transition (armed); an
    // effect that keeps no such state counts as set up.
    virtual bool IsArmed() const { return true; }
    // Back to its first frame (a transition the back-end renders).
    virtual void ResetProgress() {}
    // The picture the effect carries (width x height, 4 bytes a pixel in
    // `format`), handed in by a back-end that supplies pictures.
    virtual void SetPicture(const uint8_t* pixels, int32_t width, int32_t height, uint32_t format)
    {
        (void)pixels;
        (void)width;
        (void)height;
        (void)format;
    }
    // The effect's parameters as the "CutEffects" settings keep them (the
    // value names with `suffix`, "IN" or "OUT", for %s): read from `key`
    // (each value typed and range-checked), written into it.
    virtual void LoadSettings(const RegKey& key, const QString& suffix)
    {
        (void)key;
        (void)suffix;
    }
    virtual void StoreSettings(RegKey& key, const QString& suffix) const
    {
        (void)key;
        (void)suffix;
    }
};

} // namespace orvia
