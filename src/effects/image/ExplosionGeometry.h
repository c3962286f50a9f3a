#pragma once

// The Explosion's fragments as pure functions: the picture (in picture
// units, -0.5 .. 0.5 each way) cut into triangles on a polar grid of L
// rings and S sectors, whose outer ring lies on the picture's edge, plus
// the four corner triangles; each fragment flies out from the centre by its
// spread and spins at its own rates.

#include "effects/image/EffectRandom.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvia::image {

struct Point2
{
    double x = 0.0, y = 0.0;
};

// The grid of (L + 1) x (S + 1) points, ring by ring (point (i, j) at
// i (S + 1) + j), with the indices of the last outer-ring point of each
// corner range (top right A, top left B, bottom left C, bottom right D); a
// range without a point has no index.
struct ExplosionGrid
{
    std::vector<Point2> points;
    std::optional<size_t> corner[4];
};
ExplosionGrid MakeExplosionGrid(int32_t layers, int32_t sections);

using Triangle = std::array<Point2, 3>;
// The grid's triangles and then the corner triangles (those with a corner
// index): S (2L - 1) + 4 with the counts the dialog offers.
std::vector<Triangle> ExplosionTriangles(int32_t layers, int32_t sections);

struct ExplosionFragment
{
    Triangle vertices{};
    Point2 centroid{};
    double spread = 0.0;
    std::array<double, 3> spin{}; // degrees per time unit about x, y, z
};
// The fragments with their random spread and spin rates (`random` already
// seeded).
std::vector<ExplosionFragment> ExplosionFragments(int32_t layers, int32_t sections, CEffectRandom& random);

// Where a fragment is drawn at time `tau` on a picture of `width` x
// `height` with texture extent texS x texT: its corners, their texture
// coordinates, the pivot it turns about (before the node's centre is added)
// and its angles in degrees about x, y and z.
struct PlacedFragment
{
    std::array<Point2, 3> position{};
    std::array<Point2, 3> texture{};
    Point2 pivot{};
    std::array<double, 3> angle{};
};
PlacedFragment PlaceFragment(const ExplosionFragment& fragment, double width, double height, double texS, double texT,
                             double tau);

} // namespace orvia::image
