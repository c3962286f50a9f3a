#pragma once

// IGlyphMeshArrays: the arrays of one cached glyph as the glyph font cache
// keeps them (the text side implements it), from which a 3D character's
// buffer loads without its character object (C3DTextVBO::Load mode 3).

#include "render/VboGeometry.h"

#include <cstdint>
#include <vector>

class CTextObject;

namespace orvia {

class IGlyphMeshArrays
{
public:
    virtual ~IGlyphMeshArrays() = default;

    // The glyph's vertices.
    virtual const std::vector<VboVertex>& GlyphVertices() const = 0;
    // The triangle list (three indices a triangle) of a surface: 0 Face,
    // 1 Bevels, 2 Sides.
    virtual const std::vector<uint32_t>& GlyphTriangles(int32_t surface) const = 0;
    // The character object the arrays were made from (may be null).
    virtual const CTextObject* GlyphTextObject() const = 0;
};

} // namespace orvia
