#pragma once

// The geometry of the flat cut kinds at progress p, as pure functions: the
// Push offset, the Wipe's band and remainder, the Hinge's rotation. W and H
// are the picture's world width and height; the picture spans -W/2 .. W/2
// by -H/2 .. H/2 at depth -2 in front of the camera.

#include <cstdint>
#include <optional>

namespace orvia::cuts {

struct Offset3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The Push offset of direction 0..9 (none for any other).
Offset3 PushOffset(int32_t direction, double progress, double width, double height);

// A strip of the picture between two positions along the wipe's axis
// (x for Left and Right, y for Top and Bottom) across the whole picture,
// with the alpha at each end (interpolated between them).
struct WipeStrip
{
    double from = 0.0;
    double to = 0.0;
    double alphaFrom = 1.0;
    double alphaTo = 1.0;
};

struct WipeLayout
{
    bool horizontal = true; // the axis is x
    std::optional<WipeStrip> band; // the soft edge, clipped to the picture
    std::optional<WipeStrip> rest; // the part of the picture that remains
};

// The Wipe from side 0 Left, 1 Top, 2 Right, 3 Bottom with its edge of
// `sizePercent` of the extent along the wipe; nothing for another side.
std::optional<WipeLayout> WipeFrame(int32_t direction, int32_t sizePercent, bool fade, double progress, double width,
                                    double height);

struct HingeTurn
{
    double angle = 0.0;  // degrees, counter-clockwise about the axis
    bool aboutY = true;  // the axis is y (Left, Right), else x (Top, Bottom)
    double pivotX = 0.0; // the point of the picture the axis runs through
    double pivotY = 0.0;
};

// The Hinge's turn about edge 0 Left, 1 Top, 2 Right, 3 Bottom, outward
// unless `orientation` is 0; none for another edge (the picture stays flat).
std::optional<HingeTurn> HingeRotation(int32_t direction, int32_t orientation, double progress, double width,
                                       double height);

} // namespace orvia::cuts
