#pragma once

// TexParams: how a texture is sampled: the nine 32-bit words that every
// texture-pool key carries besides the name (two requests for the same file
// with different parameters are different textures). No virtual table;
// copied as a whole.

#include <cstdint>

class CPrimitive;

namespace orvia {
class ITexturePropertySource;
struct MaterialLayerTexture;
}

struct TexParams
{
    // Texture property ids read by LoadFromPrimitive.
    static constexpr int kEnvModeProperty = 9;
    static constexpr int kWrapProperty = 41;
    static constexpr int kTexGenProperty = 42;
    static constexpr int kRGBOrderProperty = 48;
    static constexpr int kMinFilterProperty = 49;
    static constexpr int kMagFilterProperty = 50;
    static constexpr int kAnisotropyProperty = 51;

    uint32_t envMode = 0x2100;    // GL_MODULATE
    uint32_t wrap = 0x2901;       // GL_REPEAT, for S and T
    int32_t texGen = 0;           // texture-coordinate generation mode; 0 off
    uint32_t bBGR = 0;            // the pixels are in BGR(A) order (a 32-bit boolean)
    uint32_t minFilter = 0x2601;  // GL_LINEAR
    uint32_t magFilter = 0x2601;  // GL_LINEAR
    float maxAnisotropy = 1.0f;
    int32_t surface = 0;          // surface the parameters belong to (from 0)
    int32_t texture = 0;          // texture index on that surface

    // The defaults above.
    void Reset() { *this = TexParams{}; }

    // Stores surface and texture, then asks the object for surface + 1 (its
    // surfaces count from 1) and this texture index: environment mode (9,
    // through EnvModeFromIndex), wrap (41), generation (42), RGB order (48,
    // negated into bBGR), filters (49, 50) and anisotropy (51). A property the
    // object does not answer leaves its field as it was, so callers Reset
    // first. A null object only stores surface and texture.
    void LoadFromPrimitive(const orvia::ITexturePropertySource* primitive, int surface, int texture);
    // The same from a scene primitive's surface properties
    // (PrimitiveTextureProperties).
    void LoadFromPrimitive(CPrimitive* primitive, int surface, int texture);

    // From a layer of a 3D model's material: environment (through
    // EnvModeFromIndex), wrap, generation and the BGR flag (not the layer's
    // RGB order) from the layer, then LoadFromPrimitive with the primitive,
    // the layer's surface (group index) and its place in its material's
    // chain (0 for the material itself), so the primitive's per-layer
    // properties override the layer's own. A null layer changes nothing.
    void LoadFromMaterialLayer(const orvia::MaterialLayerTexture* layer,
                               const orvia::ITexturePropertySource* primitive);

    // The GL environment of a texture mode index: 0 GL_DECAL, 2 the number 2
    // (kept as it is), 4 GL_REPLACE, anything else GL_MODULATE.
    static uint32_t EnvModeFromIndex(int index);

    // Matches pool keys: environment, wrap, generation, BGR flag and the two
    // filters equal, and the anisotropy equal as a float (a NaN never
    // matches). Surface and texture are not compared.
    bool operator==(const TexParams& other) const;
    bool operator!=(const TexParams& other) const { return !(*this == other); }
};

static_assert(sizeof(TexParams) == 9 * 4, "nine 32-bit words");
