#pragma once

// The geometry of the image-effect kinds at progress p, as pure functions.
// The picture spans -W/2 .. W/2 by -H/2 .. H/2 around the origin, x to the
// right, y up; S and T are the texture extent that covers it (t = 0 at the
// top row).

#include "effects/PageCurlGeometry.h"

#include <array>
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
// The orthographic box a Venetian draws its slats in, so that they turn
// without perspective at the picture's depth: the point (0, 0, z) projected
// to the window with the column-major model view and projection and the
// viewport (x, y, width, height), then the window points (x, y) and
// (width, height) unprojected at that window depth give (left, bottom) and
// (right, top). None when the matrices cannot be inverted or the point lies
// in the eye's plane.
struct OrthoBox
{
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};
std::optional<OrthoBox> VenetianOrthoBox(const std::array<double, 4>& viewport, const std::array<double, 16>& modelView,
                                         const std::array<double, 16>& projection, double z);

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
// The roll's control net before it is moved into place: 8 rings of 8
// points, ring i along the rolling edge (y = H/2 - i H/7 for Left and
// Right, x = W/2 - i W/7 for Top and Bottom), point k around the ring at
// k 2 pi / 7 (the eighth repeats the first), at the left (Right: -W/2 +
// r cos, Left: -W/2 - r cos) or bottom edge (Top: -H/2 + r cos, Bottom:
// -H/2 - r cos), z = r sin. Indexed [i][k]. The draw moves it by Offset.
constexpr int32_t kRollNetSide = 8;
struct RollPoint
{
    double x = 0.0, y = 0.0, z = 0.0;
};
using RollNet = std::array<std::array<RollPoint, kRollNetSide>, kRollNetSide>;
std::optional<RollNet> RollPageNet(int32_t side, double radius, double width, double height);
// The move that puts the net's axis in place after `rolled`: Left (r + d, 0),
// Right (W - r - d, 0), Top (0, H - r - d), Bottom (0, r + d).
std::array<double, 2> RollNetOffset(int32_t side, double radius, double rolled, double width, double height);

// Page Turn: the lift of a direction 0 LTop, 1 Top, 2 RTop, 3 Right,
// 4 RBottom, 5 Bottom, 6 LBottom, 7 Left; none for another (drawn flat).
std::optional<effects::PageLift> TurnLift(int32_t direction);
// +1 towards the viewer (Inside, and any value but 1), -1 for Outside (1).
double TurnLiftSign(int32_t orientation);
// How the Page Turn hands its grid to the evaluator: along which grid index
// u and v run (across the columns, i left to right, or down the rows, j top
// to bottom) and whether backwards; this decides the winding of the mesh and
// the side its automatic normals face. By direction, with Inside (Outside
// mirrors it): Top and LTop u down the rows, v across; Left u across, v
// down; Right u across backwards, v down; Bottom and LBottom u up the rows,
// v across; RTop u down, v across backwards; RBottom u up, v across
// backwards. A direction outside 0..7 keeps u across and v down.
struct GridAxis
{
    bool acrossColumns = true; // along i; else along j
    bool backwards = false;
};
struct TurnArrangement
{
    GridAxis u;
    GridAxis v{false, false};
};
TurnArrangement TurnGridArrangement(int32_t direction, int32_t orientation);
// The grid point and its texture coordinate at evaluator indices (u a, v b):
// G(i, j) of the arrangement, texture (i S / 7, j T / 7).
struct ArrangedPoint
{
    int32_t i = 0;
    int32_t j = 0;
};
ArrangedPoint ArrangedGridPoint(const TurnArrangement& arrangement, int32_t a, int32_t b);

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
