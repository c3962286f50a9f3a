#pragma once

// ITexturePropertySource: the per-surface texture properties of a graphic
// object, as the texture parameters read them (TexParams::LoadFromPrimitive).
// The primitive base class answers them; tests give their own.
//
// Surfaces are numbered from 1 here; `texture` is the texture (layer) index on
// the surface. Each getter answers false when the object has no such
// property, and then leaves *value alone.

namespace orvia {

class ITexturePropertySource
{
public:
    virtual ~ITexturePropertySource() = default;

    // Environment mode index (9), wrap (41), texture-coordinate generation (42).
    virtual bool GetTextureIntProperty(int id, int surface, int texture, int defaultValue, int* value) const = 0;
    // RGB pixel order (48).
    virtual bool GetTextureBoolProperty(int id, int surface, int texture, bool defaultValue, bool* value) const = 0;
    // Minification (49) and magnification (50) filter, as GL enums.
    virtual bool GetTextureFilterProperty(int id, int surface, int texture, unsigned defaultValue,
                                          unsigned* value) const = 0;
    // Maximum anisotropy (51).
    virtual bool GetTextureDoubleProperty(int id, int surface, int texture, double defaultValue,
                                          double* value) const = 0;
};

} // namespace orvia
