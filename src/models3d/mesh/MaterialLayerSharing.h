#pragma once

// Finding a layer that already shows a layer's texture (in its own model,
// then in the other mesh models of its scene), sharing that texture, and
// removing a layer from its material's chain.

#include "models3d/mesh/MaterialLayerTextures.h"

#include <cstdint>

namespace orvia {

struct MaterialLayer;
struct MeshModel;

// Another layer of the model, of the same kind and the same file
// (case-insensitive), that shows it: a file or held-image layer with an
// image (with `imageOnly` clear: and a GL texture), or a movie layer with
// its movie open. Null when none.
MaterialLayer* FindLayerInModel(const MaterialLayer& layer, const MeshModel& model, bool imageOnly = false);

// FindLayerInModel in the model, then in each scene model other than it;
// null for a layer without file.
MaterialLayer* FindSharedLayer(const MaterialLayer& layer, const MeshModel& model, const LayerTextureScope& scope,
                               bool imageOnly = false);

// The target shows the source's texture from now on: its own image and
// texture are let go (a pool reference given back), then it takes the
// source's depth, byte order, enabled flag, image, kind and texture. A
// pooled texture is shared by a reference of the target's own, so each
// layer gives its reference back alone; a texture of the target's own is
// deleted only when no layer of its model or scene still shows it. False
// when either is missing.
bool ShareLayerTexture(MaterialLayer* source, MaterialLayer* target, MeshModel& targetModel,
                       const LayerTextureScope& scope = {});

// Shares the texture of the layer FindSharedLayer finds; false when none.
bool ShareTextureFromModel(MeshModel& model, MaterialLayer& layer, const LayerTextureScope& scope);

// Removes a layer from the chain of material `materialIndex` (its texture
// given back first). A further layer is unlinked and deleted. The material
// record itself, with a further layer, takes that layer's fields under its
// own name, colours, shininess and modulate flag, and the further record
// goes. A material without further layers keeps its record. False when the
// layer is not in that material's chain.
bool RemoveMaterialLayer(MaterialLayer& layer, MeshModel& model, int32_t materialIndex,
                         const LayerTextureScope& scope = {});

} // namespace orvia
