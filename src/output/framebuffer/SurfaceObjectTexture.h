#pragma once

// A text window's picture shown on the surfaces of a 3D character, a 3D
// object or a plug-in object: the frame buffer's object-texture step for
// targets that are not 2D images.

#include <cstdint>

class CNode;

namespace orvia {

class CFrameBuffer;

class CSurfaceObjectTexture
{
public:
    // The texture attribute the surfaces take a picture through.
    static constexpr int32_t kTextureAttribute = 13;

    // Whether the target's texture owner shows pictures on its surfaces (a
    // 3D character, a 3D object or a plug-in object).
    static bool IsSurfaceTarget(const CNode* target);
    // The source window captured off screen becomes the picture of the
    // target's surface `surface` (from 1), layer `layer` (from 0); the
    // canvas view is drawn again. The target keeps a copy of the pixels.
    // False without a canvas view, a text window source, a surface target
    // or a picture, or when the surface does not take it.
    static bool Apply(CFrameBuffer& buffer, CNode* source, CNode* target, int32_t surface, int32_t layer);
};

} // namespace orvia
