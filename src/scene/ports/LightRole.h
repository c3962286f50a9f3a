#pragma once

// ILightRole: what the scene and the primitives lit in it ask of a light
// primitive (render-pass mask 8) beyond the primitive base. The 3D models
// subsystem implements it on its lights; the scene finds it with a
// dynamic_cast and treats a light primitive without it as a light with no
// slot.
//
// Each light takes one slot: 0 the global light, 1..7 the scene's other
// lights. With selective lighting, an exclusive light shines only on the
// nodes whose light mask names its slot; the draw switches it off around
// the others and on again after them.

#include <cstdint>

namespace orvia {

class ILightRole
{
public:
    virtual ~ILightRole() = default;

    // 0 for the global light, 1..7 for the scene's other lights.
    virtual int32_t GetLightIndex() const = 0;
    // Set while the light is out of its scene (removed, slot freed).
    virtual void SetDetached(bool detached) = 0;
    virtual bool IsDetached() const = 0;

    // The light is exclusive (false: it shines on every node).
    virtual bool IsExclusive() const { return false; }
    // Switches the light on again as its node's current state says.
    virtual void Reenable() {}
    // The light kind: 0 global, 1 directional, 2 positional, 3 spot; -1
    // when the light does not say.
    virtual int32_t GetLightKind() const { return -1; }
};

} // namespace orvia
