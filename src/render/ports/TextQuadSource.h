#pragma once

// What a 2D text buffer (C2DTextVBO) is made of: the glyph and picture quads
// of one text region, as the text window lays them out, and the triggers
// placed in the text.

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

// One textured quad, in the region's own coordinates (y up).
struct TextQuad
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // corners: bottom left, top right
    float s0 = 0.0f, t0 = 0.0f, s1 = 1.0f, t1 = 1.0f;  // texture coordinates at the corners
    uint32_t colour = 0xFFFFFFFFu;                      // 0xRRGGBBAA
    uint32_t texture = 0;                               // GL texture name; 0 untextured
    // Keeps the texture's name while a buffer made of the quad may bind it
    // (null: nothing to keep).
    std::shared_ptr<const void> textureHold;
};

// A command placed in the text (an action that fires as the text moves past
// a point): its position in the region and whether it is armed.
struct TextTrigger
{
    float x = 0.0f;
    float y = 0.0f;
    uint32_t command = 0;   // the window's number for the command
    bool active = false;
};

// The text window side: the quads of one region.
class ITextQuadSource
{
public:
    virtual ~ITextQuadSource() = default;
    // The quads of the region in drawing order; false when the window has no
    // such region.
    virtual bool CollectRegionQuads(int32_t region, std::vector<TextQuad>* quads) = 0;
};

} // namespace orvia
