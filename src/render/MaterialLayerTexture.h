#pragma once

// MaterialLayerTexture: the texture part of one layer of a 3D model's
// material, as the texture parameters read it. The model's material layer
// record carries it (the models code fills it; the layers of one material
// are chained through `next`, each pointing back through `parent`, the
// material itself first).

#include <cstdint>

namespace orvia {

struct MaterialLayerTexture
{
    int32_t groupIndex = 0;            // surface (group) the layer belongs to, from 0
    int32_t environmentIndex = 1;      // 0 decal, 2 blend, 4 replace, other values modulate
    uint32_t wrapMode = 0x2901;        // GL_REPEAT
    int32_t texGen = 0;                // texture-coordinate generation mode; 0 off
    bool nativeByteOrder = false;      // the pixels are in RGB(A) order
    MaterialLayerTexture* parent = nullptr;  // previous layer; null for the material itself
    MaterialLayerTexture* next = nullptr;    // next texture layer

    // The layer's place in its chain: 0 for the material itself.
    int32_t ChainPosition() const;
};

// The number of layers that follow `layer` through its next links (0 when
// none or for null). A chain that loops back on itself is counted up to the
// first layer met twice.
int32_t CountChainedLayers(const MaterialLayerTexture* layer);

} // namespace orvia
