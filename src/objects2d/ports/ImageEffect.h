#pragma once

// IImageEffect: an image effect attached to a 2D image (a cut transition's
// or a picture effect's own drawing of the image). The effects subsystem
// implements the kinds and registers a maker; the image stores the effect's
// kind and record in its own record and lets an active effect draw it.
//
// Without a maker for a kind, a stored effect of that kind is refused as
// an unknown kind.

#include <cstdint>
#include <memory>

class CAnimationState;
class CArchive;
class CPrimitive;

namespace orvia {

class IImageEffect
{
public:
    virtual ~IImageEffect() = default;

    virtual int32_t GetKind() const = 0;
    // Writes or reads the effect's own record.
    virtual void Serialize(CArchive& ar) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Whether the effect draws the image now.
    virtual bool IsActive() const = 0;
    virtual void SetPrimitive(CPrimitive* primitive) = 0;
    virtual void Enable(CAnimationState* state, bool rebuild) = 0;
    // Draws the image; false when it drew nothing.
    virtual bool Render(CAnimationState* state, const int32_t* frame, int32_t field) = 0;
    virtual bool Refresh() = 0;
};

// Makes an effect of a kind (null for a kind it does not know).
using ImageEffectMaker = std::unique_ptr<IImageEffect> (*)(int32_t kind);
void SetImageEffectMaker(ImageEffectMaker maker);
std::unique_ptr<IImageEffect> CreateImageEffect(int32_t kind);

} // namespace orvia
