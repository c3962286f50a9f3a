#pragma once

// ISceneLight: what the scene asks of a light primitive beyond the primitive
// base: the light slot it takes (0 the global light, 1..7 the other lights)
// and its detached flag. Light primitives (render-pass mask 8) implement it
// next to CPrimitive; the scene finds it with a dynamic_cast and treats a
// light primitive without it as a light with no slot.

#include <cstdint>

namespace orvia {

class ISceneLight
{
public:
    virtual ~ISceneLight() = default;

    // 0 for the global light, 1..7 for the scene's other lights.
    virtual int32_t GetLightIndex() const = 0;
    // Set while the light is out of its scene (removed, slot freed).
    virtual void SetDetached(bool detached) = 0;
    virtual bool IsDetached() const = 0;
};

} // namespace orvia
