#pragma once

// The textures of a model's material layers. File layers take theirs from
// the process's texture pool: one pool entry (and so one GL texture) per
// image file, shared by every layer that names it, each layer holding one
// reference. Snapshot and ramp layers upload the image they hold as a
// texture of their own (LayerImageUpload.h). Movie layers open their movie
// through the media subsystem, which answers their frames at draw time.
// Names are compared without regard to case, as the model's files were
// resolved.

#include "render/TexParams.h"

#include <cstdint>
#include <vector>

class CPrimitive;

namespace orvia {

class IMovieLayers;
struct MaterialLayer;
struct MeshModel;

// What the layer operations may reach beyond the model: the models of the
// other mesh primitives of the model's scene (searched for a layer to share
// after the model itself) and the movies of movie layers.
struct LayerTextureScope
{
    std::vector<MeshModel*> sceneModels;
    IMovieLayers* movies = nullptr;
};

// The mesh primitive the layer belongs to, as a scene primitive (null when
// it has none).
CPrimitive* LayerOwner(const MaterialLayer& layer);

// The layer's place in its material's chain: the number of layers before
// it (0 for the material record itself).
int32_t LayerChainPosition(const MaterialLayer& layer);

// How the layer at `position` of its chain is sampled: its own environment,
// wrap, generation and byte order, then what `primitive` keeps for the
// layer's surface (its group) and that position: the texture filters and
// anisotropy of the object's filter word, and the object's answers for the
// others. Without a primitive, the layer's own with the default filters.
TexParams LayerTextureParams(const MaterialLayer& layer, CPrimitive* primitive, int32_t position);

// The pool's texture for the layer's file (a reference taken), keyed by the
// layer's parameters (LayerTextureParams) as `primitive`, or else the layer's
// owner, keeps them for the layer's surface at `position` in its chain (-1:
// its own place). With `primitive` given the pool first finds the layer's
// image for the primitive's surface and that position. False for a layer
// without file or an image the pool cannot read (the layer is then
// disabled, to be drawn untextured with its colour modulated). A layer
// already holding a pool reference keeps it.
bool LoadLayerTexture(MaterialLayer& layer, CPrimitive* primitive, int32_t position = -1);

// Gives the layer's texture back and lowers its material's textured-layer
// count: a pool reference to the pool (which deletes the texture with its
// last reference); a texture of its own is deleted (through its movie when
// the movie owns it) unless another layer of the model or the scene still
// shows it; its image and movie are let go (its file stays, to load again).
void ReleaseLayerTexture(MeshModel& model, MaterialLayer& layer, const LayerTextureScope& scope = {});

// Loads the textures of every layer of the model by kind, sharing the
// pool's, uploading held images, opening movies (with the playback settings
// of `movieSettings`), and counts each material's enabled textured layers.
// False, changing nothing, when no GL context is current on the thread.
bool CreateModelLayerTextures(MeshModel& model, const LayerTextureScope& scope = {},
                              const MaterialLayer* movieSettings = nullptr);

// Releases every layer texture of the model.
void ReleaseModelLayerTextures(MeshModel& model, const LayerTextureScope& scope = {});

} // namespace orvia
