#pragma once

// The file textures of a model's material layers, taken from the process's
// texture pool: one pool entry (and so one GL texture) per image file,
// shared by every layer that names it, each layer holding one reference.
// Names are compared without regard to case, as the model's files were
// resolved.

namespace orvia {

struct MaterialLayer;
struct MeshModel;

// The pool's texture for the layer's file (a reference taken), with the
// layer's wrap mode and byte order; false for a layer without file or an
// image the pool cannot read (the layer is then disabled, to be drawn
// untextured with its colour modulated). A layer already holding a pool
// reference keeps it.
bool LoadLayerTexture(MaterialLayer& layer);

// Gives the layer's pool reference back (the pool deletes the texture with
// its last reference) and lowers its material's textured-layer count.
void ReleaseLayerTexture(MeshModel& model, MaterialLayer& layer);

// Another layer of the model, of the same kind, showing the same file with
// a texture; null when none.
MaterialLayer* FindLayerInModel(const MaterialLayer& layer, const MeshModel& model);

// Loads the textures of every file layer of the model, sharing the pool's,
// and counts each material's enabled file layers; the layers' textures are
// then ready for drawing. Needs the drawing context current.
void CreateModelLayerTextures(MeshModel& model);

// Releases every layer texture of the model.
void ReleaseModelLayerTextures(MeshModel& model);

} // namespace orvia
