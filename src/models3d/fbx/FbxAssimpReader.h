#pragma once

// FbxAssimpReader: reads an FBX file held in memory (FBX 7.1 and later,
// binary or text) through assimp into the FBX scene layer: the node tree
// with mesh, camera and light attributes, materials and textures, the
// global settings, and each animation as a take whose baked node channels
// become per-axis curves. Nothing is written to disk.
//
// What the reader cannot give: camera roll and its curve, the camera's
// interest (target) node, film width and height (the aspect comes from the
// camera's aspect instead), field-of-view curves, a light's intensity apart
// from its colour (assimp hands their product), and UV set names of
// textures.

#include "models3d/fbx/FbxScene.h"

#include <cstdint>
#include <span>
#include <string>

namespace orvia::fbx {

class FbxAssimpReader
{
public:
    // Fills `scene` (whose tree should be empty) from the file's bytes;
    // false with the reader's error text when the file cannot be read.
    static bool Read(std::span<const uint8_t> bytes, FbxScene& scene, std::string& error);
};

} // namespace orvia::fbx
