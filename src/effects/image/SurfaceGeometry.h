#pragma once

// The geometry of the Flag, Globe, Leaf, Focus and Matrix kinds as pure
// functions: control nets handed to GL's evaluators, the globe's bands, the
// leaves' nets and the matrix tiles, at progress p.

#include "effects/image/EffectPiece.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvia {
class CFlagParams;
}

namespace orvia::image {

// Flag: the 8 x 8 control net (point (a, b) at 8a + b, a the column from
// the left, b the row from the top) at phase phi.
constexpr int32_t kFlagSide = 8;
using FlagNet = std::array<Vec3f, kFlagSide * kFlagSide>;
FlagNet MakeFlagNet(const CFlagParams& params, double width, double height, double phi);
// The phase of a field at progress p over `steps` field steps.
double FlagPhase(int32_t windSpeed, double p, int32_t steps);

// Globe: the turn in degrees at progress p over `steps` field steps with
// `speed` turns (0 for no speed, or more turns than steps).
double GlobeAngle(double p, int32_t steps, int32_t speed, bool clockwise);
// A point of the sphere of radius r at polar angle theta from +y and
// azimuth phi.
Vec3f GlobePoint(double theta, double phi, double r);
constexpr int32_t kGlobeBands = 64;
constexpr int32_t kGlobeColumns = 129;
// Band k's strip: for each column, the lower point, then the upper, each
// with its texture coordinate.
struct GlobeCorner
{
    Vec3f position;
    Vec2f texture;
};
std::vector<GlobeCorner> GlobeBand(int32_t band, double r, double texS, double texT);

// Leaf: the four quarters (0 top left, 1 bottom left, 2 top right,
// 3 bottom right), each an 8 x 8 net (point (a, b) at 8a + b) with the
// texture coordinates of its corners (a 0 b 0, a 0 b 7, a 7 b 0, a 7 b 7).
constexpr int32_t kLeafSide = 8;
constexpr int32_t kLeafCount = 4;
struct Leaf
{
    std::array<Vec3f, kLeafSide * kLeafSide> net{};
    std::array<Vec2f, 4> corners{};
};
// The divisor that spreads the quarters for a coverage (0 ... 99; values
// outside are taken as the nearest end).
double LeafDivisor(int32_t coverage);
std::array<Leaf, kLeafCount> MakeLeaves(int32_t coverage, double width, double height, double texS, double texT,
                                        double p);
// A leaf's net and corners in the order GL evaluates them (columns
// reversed for the left leaves, rows for the top ones), b the fast index.
Leaf ArrangeLeaf(const Leaf& leaf, int32_t index);

// Focus: the patch's corners (index 2a + b: a 0 left, 1 right; b 0 top,
// 1 bottom) stretched out of anchor 0 ... 8 by length L at progress p;
// another anchor keeps the picture as it is.
std::array<Vec3f, 4> FocusCorners(int32_t anchor, double width, double height, int32_t length, double p);

// Matrix: a tile's signed offset from the centre, in tiles, for tile i
// (1 ... count) counting from the left (rows: from the top, upwards
// positive), and its shift for progress P = p x steps; a single tile stays
// at the centre.
double MatrixColumnFactor(int32_t i, int32_t count);
double MatrixRowFactor(int32_t j, int32_t count);
struct MatrixTile
{
    std::array<Vec3f, 4> corners{}; // top left, bottom left, bottom right, top right
    std::array<Vec2f, 4> texture{};
};
std::vector<MatrixTile> MatrixTiles(int32_t across, int32_t down, int32_t speed, double width, double height,
                                    double texS, double texT, double progress);

} // namespace orvia::image
