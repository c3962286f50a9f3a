#pragma once

// IImageEffect: an image effect attached to a 2D image (a cut transition's
// or a picture effect's own drawing of the image). The effects subsystem
// implements the kinds and installs an IImageEffectMaker service; the image
// stores the effect's kind and record in its own record and lets an active
// effect draw it.
//
// Without a maker for a kind, a stored effect of that kind is refused as
// an unknown kind.
//
// Implemented by: the effects subsystem (src/effects/image/ImageEffect.h,
// src/effects/image/ImageEffectMaker.h)

#include "platform/services/ServiceSlot.h"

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

// Makes effects by kind (a service: Service<IImageEffectMaker>()).
class IImageEffectMaker
{
public:
    virtual ~IImageEffectMaker() = default;
    // An effect of a kind; null for a kind it does not know.
    virtual std::unique_ptr<IImageEffect> Create(int32_t kind) = 0;
};

// The installed maker's effect, or null without a maker.
inline std::unique_ptr<IImageEffect> CreateImageEffect(int32_t kind)
{
    IImageEffectMaker* maker = Service<IImageEffectMaker>();
    return maker ? maker->Create(kind) : nullptr;
}

} // namespace orvia
