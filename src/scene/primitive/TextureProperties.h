#pragma once

// The texture properties that a primitive keeps per surface and layer
// (CPrimitive::GetSurfaceInt and friends), and the kinds of texture source a
// surface layer can show. The scene's object-texture pass and its look-ups
// read them; the primitives that hold textures store them.

#include <cstdint>

namespace orvia::texprop {

// Property ids.
// A 3D text primitive with this property at 0 (or absent) shows one surface only.
inline constexpr int32_t kPerSurfaceTextures = 3;
// The kind of source the layer's texture comes from (SourceKind below).
inline constexpr int32_t kSourceKind = 14;
// The name of the source: a node's name, or "Name{GUID}" of a plug-in texture.
inline constexpr int32_t kSourceName = 22;

// Source kinds (the value of kSourceKind).
enum SourceKind : int32_t {
    kReloadedLayer = 2,     // a picture file loaded again for the layer
    kNodeSnapshot = 3,      // another node's picture (an object texture)
    kRefreshedSnapshot = 6, // another node's picture, made again every frame
    kPluginTexture = 7,     // a texture object of a plug-in object
};

} // namespace orvia::texprop
