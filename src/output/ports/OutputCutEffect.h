#pragma once

// IOutputCutEffect: a cut transition between messages as the render loop of
// an output uses it: its length in frames and the drawing of one frame of
// it over the item's picture. The effects subsystem implements it; a frame
// buffer hands its effects out (CFrameBuffer::GetCutEffectIn,
// GetEffectOutFor); without effects every item cuts in and out. Its name
// is the effect's type ("Dissolve", "Push", ...), as logs and the settings
// show it.

#include <QString>

#include <cstdint>

namespace orvia {

class IOutputCutEffect
{
public:
    virtual ~IOutputCutEffect() = default;
    virtual int32_t GetLength() const = 0;
    // Draws frame `frame` (field 0, 1 or 2) of the effect; `out` for an
    // effect out.
    virtual void Render(int32_t frame, int32_t field, bool out) = 0;
    // The effect's type name; empty for an effect that has none.
    virtual QString GetName() const { return QString(); }
};

} // namespace orvia
