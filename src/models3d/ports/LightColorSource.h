#pragma once

// ILightColorSource: an object effect that can drive the colour of the light
// it is attached to (the particle system, with its auto-adjust flag). The
// effects subsystem's particle system implements it beside its
// orvia::IObjectEffect; a light finds it with a dynamic_cast on the effects
// of its own effect list. Without one, a light's colour is its node's
// animated colour.
//
// Implemented by: the effects subsystem's particle system (CParticleSystem)

namespace orvia {

class ILightColorSource
{
public:
    virtual ~ILightColorSource() = default;

    // True while the effect's light-drive (auto-adjust) flag is set.
    virtual bool DrivesLightColor() const = 0;
    // Brings the effect's parameters to the current frame (its key
    // interpolation); the light asks for it before it reads the colour.
    virtual void UpdateLightColor() = 0;
    // The effect's current colour: red, green and blue, each 0 to 1.
    virtual void GetLightColor(float rgb[3]) const = 0;
};

} // namespace orvia
