#pragma once

// IClipRole: a clip primitive (render category 64) as the scene chains the
// clips of a message for playout: clips play one after another in the
// order of their start frames, each one handing over to the next, and the
// first clip of each channel is cued ahead. The clip subsystem implements
// it on its clip primitive; the scene finds it with a dynamic_cast.
//
// Implemented by: src/scene/primitive/ClipPrimitive.h

#include <cstdint>

class CClipData;
class CPrimitive;

namespace orvia {

class IClipRole
{
public:
    virtual ~IClipRole() = default;
    // The clip plays on the output board's own clip player, which sequences
    // its clips itself: it stays out of the chain.
    virtual bool PlaysOnBoardClipPlayer() const = 0;
    // The clip's channel number.
    virtual int32_t GetClipChannel() const = 0;
    // The clip that follows this one (null: none).
    virtual void SetNextClip(CPrimitive* next) = 0;
    // Cues the clip so that it starts without delay.
    virtual void PreCue() = 0;
    // Cues the clip for an absolute frame of its message (the frame a play
    // starts at), so that it shows the picture of that frame.
    virtual void CueAt(int32_t frame) = 0;
    // The clip's description on its device (null: none), and a cue of the
    // clip by the clip object itself when its device does not hold it
    // (true when it re-cued it, and so no problem is reported).
    virtual const CClipData* GetClipDescription() const { return nullptr; }
    virtual bool RecueMissingClip() { return false; }
};

} // namespace orvia
