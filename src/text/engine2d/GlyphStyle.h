#pragma once

// CGlyphStyle: how the effects of a character are drawn into its glyph
// picture in the glyph texture cache: the face colour and alpha, the face
// softness, the horizontal stretch (the font's width and the effects'
// aspect), and the edge layers in use:
//
//   border      the glyph grown by `size` pixels all round;
//   glow        the glyph grown by half the size and blurred by the rest
//               (a soft border);
//   drop shadow the glyph moved `size` pixels along the edge angle (degrees
//               clockwise from straight up) and blurred (by the edge blur,
//               else by half the size);
//   offset      the glyph moved along the edge angle, solid.
//
// Every layer is blurred further by its own blur (borders, offsets) and
// softness, and is drawn in its colour at its alpha (the colour word's alpha,
// from the transparency). Edge 0 lies right under the face, later edges
// further back. The picture is straight (not premultiplied) RGBA; texels that
// nothing covers take the colour of the layer furthest back, so that linear
// filtering does not darken the rim. Textures, colour ramps, shears, flips and
// rotations of the effects are not drawn into glyphs (the text window draws
// those).
//
// Sizes from stored effects are bounded (edge size and the blurs to 64
// pixels, the stretch to 1/16 .. 16) so that a damaged record cannot ask for
// a huge picture.

#include "text/engine2d/EFFPAR.h"

#include <cstdint>
#include <vector>

namespace orvia {
struct GlyphBitmap;
}

class CGlyphStyle
{
public:
    static constexpr int32_t kMaxReach = 64;

    struct Layer
    {
        int32_t type = EFFPAR::kEdgeBorder;
        int32_t size = 0;
        int32_t dx = 0;           // pixels right
        int32_t dy = 0;           // pixels down
        int32_t blur = 0;
        uint32_t color = 0;       // RGB, red in the low byte
        uint8_t alpha = 255;
        bool operator==(const Layer&) const = default;
    };

    // A picture: straight RGBA bytes (red, green, blue, alpha), rows top down,
    // placed `left` pixels right of the pen with its top row `top` pixels
    // above the baseline.
    struct Picture
    {
        int32_t width = 0;
        int32_t height = 0;
        int32_t left = 0;
        int32_t top = 0;
        std::vector<uint8_t> rgba;
    };

    CGlyphStyle() = default;
    // The style of a font's effects at a horizontal stretch.
    static CGlyphStyle From(const EFFPAR& effects, double xScale = 1.0);

    // A white, opaque face without softness, stretch or edges.
    bool IsPlain() const;
    bool operator==(const CGlyphStyle&) const = default;

    uint32_t FaceColor() const { return m_faceColor; }
    uint8_t FaceAlpha() const { return m_faceAlpha; }
    double XScale() const { return m_xScale1024 / 1024.0; }
    const std::vector<Layer>& Edges() const { return m_edges; }
    // Pixels the picture reaches past the glyph's box on each side.
    void Reach(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;

    // Draws a glyph's coverage in this style.
    Picture Render(const orvia::GlyphBitmap& glyph) const;

private:
    uint32_t m_faceColor = 0xFFFFFF;
    uint8_t m_faceAlpha = 255;
    int32_t m_softness = 0;
    int32_t m_xScale1024 = 1024;   // horizontal stretch, 1/1024 steps
    std::vector<Layer> m_edges;
};
