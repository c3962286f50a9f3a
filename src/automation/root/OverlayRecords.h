#pragma once

// COverlayRecords: the overlay record stream a client hands to DrawList, a
// sequence of 32-bit little-endian words: the number of records (signed),
// then per record its kind and its words:
//   1  x, y, r (pixels, y upward from the bottom edge), colour: a square
//   2  x1, y1, x2, y2 (pixels, y upward), colour: a line
//   3  x, y, s as doubles (0 to 1 across the view, y upward), colour: a square
//   4  x1, y1, x2, y2 as doubles, colour: a line
// A double is two words, the high 32 bits of the IEEE 754 value first. The
// colour word holds red in its lowest byte, green and blue above it.
//
// Records carry no length: a record of another kind ends the stream, and so
// does a record that runs past the last word (it is not built).

#include <cstdint>
#include <span>
#include <vector>

namespace orvia::automation {

struct OverlayShape
{
    enum class Kind
    {
        kRect = 1,
        kLine = 2,
        kRelativeRect = 3,
        kRelativeLine = 4,
    };
    Kind kind = Kind::kRect;
    // Pixel shapes: view pixels with y downward from the top-left corner
    // (a rectangle from (x1, y1) to (x2, y2)); relative shapes: fractions
    // of the view with y upward, as the record gives them.
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    uint32_t colour = 0;

    bool IsRelative() const { return kind == Kind::kRelativeRect || kind == Kind::kRelativeLine; }
    bool IsRect() const { return kind == Kind::kRect || kind == Kind::kRelativeRect; }
};

class COverlayRecords
{
public:
    // The shapes of `words` in record order, pixel shapes placed for a view
    // whose client area is `viewHeight` pixels high.
    static std::vector<OverlayShape> Parse(std::span<const uint32_t> words, int32_t viewHeight);
    // The double that the words `high`, `low` hold.
    static double DoubleOf(uint32_t high, uint32_t low);
};

} // namespace orvia::automation
