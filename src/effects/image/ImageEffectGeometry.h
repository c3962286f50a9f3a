#pragma once

// The geometry of the image-effect kinds at progress p, as pure functions.
// The picture spans -W/2 .. W/2 by -H/2 .. H/2 around the origin, x to the
// right, y up; S and T are the texture extent that covers it (t = 0 at the
// top row).

#include "effects/PageCurlGeometry.h"

#include <cstdint>
#include <optional>

namespace orvia::image {

// A flat picture's corners and their texture coordinates.
struct FlatPicture
{
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
    double sLeft = 0.0, sRight = 0.0, tTop = 0.0, tBottom = 0.0;
};

// The picture at rest.
FlatPicture RestPicture(double width, double height, double texS, double texT);

// Slide: the picture moved by (p W, p H) towards direction 0..7; none for another.
std::optional<FlatPicture> SlidePicture(int32_t direction, double p, double width, double height, double texS,
                                        double texT);
// Zoom: the picture scaled by 1 - p about anchor 0..8; none for another.
std::optional<FlatPicture> ZoomPicture(int32_t anchor, double p, double width, double height, double texS,
                                       double texT);
// The keypad positions of a timing record (1 bottom-left ... 9 top-right)
// as Slide directions, Zoom anchors and Page Turn directions; none where
// the kind has none (Slide and Page Turn at 5, every kind outside 1..9).
std::optional<int32_t> SlideDirectionForKeypad(int32_t position);
std::optional<int32_t> ZoomAnchorForKeypad(int32_t position);
std::optional<int32_t> TurnDirectionForKeypad(int32_t position);

// Venetian: where slat k of n hinges (x of its left edge for vertical slats,
// y of its top edge for horizontal ones), and the angle every slat stands
// at, in degrees.
double VenetianHinge(int32_t orientation, int32_t folds, int32_t slat, double width, double height);
double VenetianAngle(double p);

// Page Roll from side 0 Left, 1 Top, 2 Right, 3 Bottom: the radius, the
// distance rolled, the flat part left (its texture moving with the cut
// edge) and the x (Left, Right) or y of the roll's axis.
struct RollLayout
{
    double radius = 0.0;
    double rolled = 0.0;
    FlatPicture flat;
    double axis = 0.0;
};
std::optional<RollLayout> RollPage(int32_t side, int32_t radiusPercent, double p, double width, double height,
                                   double texS, double texT);

// Page Turn: the lift of a direction 0 LTop, 1 Top, 2 RTop, 3 Right,
// 4 RBottom, 5 Bottom, 6 LBottom, 7 Left; none for another (drawn flat).
std::optional<effects::PageLift> TurnLift(int32_t direction);
// +1 towards the viewer (Inside, and any value but 1), -1 for Outside (1).
double TurnLiftSign(int32_t orientation);

// Page Wipe from side 0..3: the part of the picture left, cut and not
// squeezed; none for another side (then drawn unchanged).
std::optional<FlatPicture> WipePagePicture(int32_t side, double p, double width, double height, double texS,
                                           double texT);
// The soft band of a Page Wipe: its length in fields and outer alpha, from
// the record counter k (fields since the first record), the fields left
// `remaining`, the softness N and the picture's alpha.
struct WipeBand
{
    int32_t fields = 0;
    double outerAlpha = 0.0;
};
WipeBand WipePageBand(int32_t k, int32_t remaining, int32_t softness, double alpha);

} // namespace orvia::image
