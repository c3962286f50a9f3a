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
// filtering does not darken the rim.
//
// Fills: a layer (the face or an edge) is drawn in its colour, or, with its
// ramp switch set, in its colour ramp (twelve anchors and a drawing case,
// spread over a ramp frame: the box of the row the character stands in, so
// that the glyphs of a row show one continuous ramp; without a frame, over
// the glyph's own picture), or, with its texture in use, in its
// texture (CGlyphTextureSource; repeated, one texel a pixel, from the pen
// position, or, with a ramp frame, from the top left of the row, so that a
// row shows one unbroken pattern). The layer's alpha multiplies the ramp's or
// texture's alpha. A texture that cannot be read leaves the layer in its
// colour.
//
// Geometry: the glyph's coverage is flipped (about the centre of its box),
// sheared (horizontal shear moves x by shear * height above the baseline,
// vertical shear moves y by shear * x from the pen) and rotated (degrees
// counter-clockwise about the pen on the baseline) before the layers are made
// from it. The face uses the face's flips and shears; an edge adds its own
// flips and shears on top of the face's (so a border follows a sheared face,
// and a shadow can lean further); the rotation turns them all. Shears are
// bounded to -4 .. 4.
//
// Sizes from stored effects are bounded (edge size and the blurs to 64
// pixels, the stretch to 1/16 .. 16) so that a damaged record cannot ask for
// a huge picture.

#include "text/engine2d/effectparams/EFFPAR.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvia {
struct GlyphBitmap;
}

class CGlyphStyle
{
public:
    static constexpr int32_t kMaxReach = 64;
    static constexpr double kMaxShear = 4.0;

    // What a layer is filled with: a texture (name not empty), else a ramp
    // (when `ramp`), else the layer's colour.
    struct Fill
    {
        std::string texture;
        bool ramp = false;
        std::array<uint8_t, 192> anchors{};   // the ramp's twelve anchors as stored
        int32_t drawingCase = 0;
        bool IsPlain() const { return texture.empty() && !ramp; }
        bool operator==(const Fill&) const = default;
    };

    // Flips and shears (shears in 1/1024 steps, so that styles compare exactly).
    struct Geometry
    {
        int32_t hShear1024 = 0;
        int32_t vShear1024 = 0;
        bool hFlip = false;
        bool vFlip = false;
        bool IsIdentity() const { return hShear1024 == 0 && vShear1024 == 0 && !hFlip && !vFlip; }
        bool operator==(const Geometry&) const = default;
    };

    struct Layer
    {
        int32_t type = EFFPAR::kEdgeBorder;
        int32_t size = 0;
        int32_t dx = 0;           // pixels right
        int32_t dy = 0;           // pixels down
        int32_t blur = 0;
        uint32_t color = 0;       // RGB, red in the low byte
        uint8_t alpha = 255;
        Fill fill;
        Geometry geometry;        // on top of the face's
        bool operator==(const Layer&) const = default;
    };

    // A picture: straight RGBA bytes (red, green, blue, alpha), rows top down,
    // placed `left` pixels right of the pen with its top row `top` pixels
    // above the baseline.
    // The box a ramp spans, in pen coordinates: `left` pixels right of the
    // pen, its top row `top` pixels above the baseline, `width` x `height`.
    // Texels outside it take the colour of its nearest edge.
    struct RampFrame
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool IsEmpty() const { return width <= 0 || height <= 0; }
        bool operator==(const RampFrame&) const = default;
    };
    // The frame of a row box (client pixels, y down) for a glyph whose pen
    // stands at x `penX` on the baseline at y `baselineY`; empty for an empty box.
    static RampFrame RowRampFrame(const orvia::engine2d::Rect32& rowBox, int32_t penX, int32_t baselineY);
    // A ramp is drawn at most this many samples a side and stretched over a
    // larger frame (ramps are smooth; a long row then costs no more).
    static constexpr int32_t kMaxRampSamples = 1024;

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
    // Whether the face or an edge is filled with a ramp or a texture: its
    // picture then depends on the frame of the glyph's row.
    bool HasPlacedFill() const;
    bool operator==(const CGlyphStyle&) const = default;

    uint32_t FaceColor() const { return m_faceColor; }
    uint8_t FaceAlpha() const { return m_faceAlpha; }
    double XScale() const { return m_xScale1024 / 1024.0; }
    const std::vector<Layer>& Edges() const { return m_edges; }
    const Fill& FaceFill() const { return m_faceFill; }
    const Geometry& FaceGeometry() const { return m_faceGeometry; }
    int32_t Rotation() const { return m_rotate; }
    // Pixels the picture reaches past the glyph's box on each side.
    void Reach(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;

    // The size of the picture Render makes of the glyph, without drawing it.
    void Extent(const orvia::GlyphBitmap& glyph, int32_t& width, int32_t& height) const;
    // Draws a glyph's coverage in this style; ramps span `rampFrame` and
    // textures start at its top left when it is given and not empty, else
    // ramps span the picture and textures start at the pen.
    Picture Render(const orvia::GlyphBitmap& glyph, const RampFrame* rampFrame = nullptr) const;

private:
    uint32_t m_faceColor = 0xFFFFFF;
    uint8_t m_faceAlpha = 255;
    int32_t m_softness = 0;
    int32_t m_xScale1024 = 1024;   // horizontal stretch, 1/1024 steps
    std::vector<Layer> m_edges;
    Fill m_faceFill;
    Geometry m_faceGeometry;
    int32_t m_rotate = 0;          // degrees counter-clockwise, 0..359
};
