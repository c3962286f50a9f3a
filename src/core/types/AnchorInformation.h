#pragma once

// AnchorInformation: one colour anchor of a ramp (16 bytes, little-endian).
// A ramp is twelve anchors placed around a rectangle (0, 3, 6 and 9 the
// corners; 1, 2 the side from the origin corner to the far corner; 4, 5 the
// far edge; 7, 8 and 10, 11 the opposite sides) and a drawing case that says
// which split lines the anchors in use make. Palettes, backgrounds and the
// face and edge ramps of the effect parameters keep twelve of them (192 bytes).

#include <array>
#include <cstdint>

struct AnchorInformation
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t colorFlags = 0;   // kept and compared with the colour, not drawn
    int32_t alpha = 0;        // 0-255
    float position = 0.0f;    // along the anchor's edge, 0.0-1.0
    uint8_t tie = 0;          // kept and compared, not drawn
    uint8_t inUse = 0;        // non-zero: the anchor takes part in the ramp
    uint8_t reserved[2] = {0, 0};

    uint32_t Color() const
    {
        return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
    }
    void SetColor(uint32_t rgb)
    {
        red = static_cast<uint8_t>(rgb);
        green = static_cast<uint8_t>(rgb >> 8);
        blue = static_cast<uint8_t>(rgb >> 16);
    }
    // Equal in every byte that a comparison of ramps looks at (all but the reserved bytes).
    bool SameAs(const AnchorInformation& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && colorFlags == o.colorFlags && alpha == o.alpha
            && position == o.position && tie == o.tie && inUse == o.inUse;
    }
};

static_assert(sizeof(AnchorInformation) == 16 && alignof(AnchorInformation) == 4);

inline constexpr int kAnchorCount = 12;
using AnchorRamp = std::array<AnchorInformation, kAnchorCount>;
static_assert(sizeof(AnchorRamp) == 192);

// How a ramp is drawn: 0 corners only; 1, 2 one or two split columns (far-edge
// anchors 4, 5); 3, 4 one or two split rows (side anchors 1, 2); 5 to 8 rows
// and columns together (see ROVUColorGradient::DrawingCase).
enum DrawingCasesDef : int32_t {
    kDrawCorners = 0,
    kDrawOneColumnSplit = 1,
    kDrawTwoColumnSplits = 2,
    kDrawOneRowSplit = 3,
    kDrawTwoRowSplits = 4,
    kDrawOneRowOneColumn = 5,
    kDrawTwoRowsOneColumn = 6,
    kDrawOneRowTwoColumns = 7,
    kDrawTwoRowsTwoColumns = 8,
};

// Whether two ramps are the same for drawing: every anchor in use in `a`
// equals the anchor of `b` (anchors not in use in `a` are not compared).
inline bool SameRamp(const AnchorInformation* a, const AnchorInformation* b)
{
    for (int i = 0; i < kAnchorCount; ++i) {
        if (a[i].inUse && !a[i].SameAs(b[i]))
            return false;
        if (!a[i].inUse && b[i].inUse)
            return false;
    }
    return true;
}
