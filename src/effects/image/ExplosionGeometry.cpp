#include "effects/image/ExplosionGeometry.h"

#include <cmath>

namespace orvia::image {

namespace {

constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kThreeQuarterPi = 2.356194490192345;
constexpr double kFiveQuarterPi = 3.9269908169872414;
constexpr double kSevenQuarterPi = 5.497787143782138;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr double kExplosionTwoPi = 6.283185307179586;
constexpr double kHalf = 0.5;
constexpr float kThird = 0.33333334f;
constexpr int32_t kSpinSteps = 100;
constexpr double kSpinUnit = 0.01;
constexpr int32_t kSpreadSteps = 100;
constexpr double kSpreadUnit = 0.001;
constexpr size_t kCornerA = 0, kCornerB = 1, kCornerC = 2, kCornerD = 3;

// A point of the outer ring at angle a, and the corner range it belongs to.
Point2 OuterPoint(double a, std::optional<size_t>* range)
{
    *range = std::nullopt;
    if (a <= kQuarterPi || a >= kSevenQuarterPi) {
        if (a <= kQuarterPi)
            *range = kCornerA;
        return {kHalf, kHalf * std::tan(a)};
    }
    if (a == kHalfPi)
        return {0.0, kHalf};
    if (a <= kThreeQuarterPi) {
        *range = kCornerB;
        return {kHalf / std::tan(a), kHalf};
    }
    if (a <= kFiveQuarterPi) {
        *range = kCornerC;
        return {-kHalf, -kHalf * std::tan(a)};
    }
    if (a == kThreeHalfPi)
        return {0.0, -kHalf};
    *range = kCornerD;
    return {-kHalf / std::tan(a), -kHalf};
}

double SignedRate(CEffectRandom& random)
{
    const double sign = random.Next() % 2 == 0 ? 1.0 : -1.0;
    return sign * (random.Next() % kSpinSteps) * kSpinUnit;
}

} // namespace

ExplosionGrid MakeExplosionGrid(int32_t layers, int32_t sections)
{
    ExplosionGrid grid;
    if (layers <= 0 || sections <= 0)
        return grid;
    const auto columns = static_cast<size_t>(sections) + 1;
    grid.points.resize((static_cast<size_t>(layers) + 1) * columns);
    for (int32_t i = 0; i <= layers; ++i) {
        for (int32_t j = 0; j < sections; ++j) {
            const size_t index = static_cast<size_t>(i) * columns + static_cast<size_t>(j);
            Point2& point = grid.points[index];
            if (i == 0) {
                point = {0.0, 0.0};
            } else if (i < layers) {
                // The inner rings run one section ahead of the outer ring.
                const double r = static_cast<double>(i) / (2.0 * layers);
                const double a = (j + 1) * kExplosionTwoPi / sections;
                point = {r * std::cos(a), r * std::sin(a)};
            } else {
                std::optional<size_t> range;
                point = OuterPoint(j * kExplosionTwoPi / sections, &range);
                if (range)
                    grid.corner[*range] = index;
            }
        }
        const size_t ringStart = static_cast<size_t>(i) * columns;
        grid.points[ringStart + static_cast<size_t>(sections)] = grid.points[ringStart];
    }
    return grid;
}

std::vector<Triangle> ExplosionTriangles(int32_t layers, int32_t sections)
{
    std::vector<Triangle> triangles;
    const ExplosionGrid grid = MakeExplosionGrid(layers, sections);
    if (grid.points.empty())
        return triangles;
    const auto columns = static_cast<size_t>(sections) + 1;
    auto at = [&](int32_t i, int32_t j) {
        return grid.points[static_cast<size_t>(i) * columns + static_cast<size_t>(j)];
    };
    triangles.reserve(static_cast<size_t>(sections) * (2 * static_cast<size_t>(layers) - 1) + 4);
    for (int32_t i = 0; i < layers; ++i) {
        for (int32_t j = 0; j < sections; ++j) {
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
            if (i > 0)
                triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    const Point2 corners[4] = {{kHalf, kHalf}, {-kHalf, kHalf}, {-kHalf, -kHalf}, {kHalf, -kHalf}};
    for (size_t c = 0; c < 4; ++c) {
        // A corner range without an outer-ring point (fewer sections than
        // a corner needs) has no triangle to draw.
        if (!grid.corner[c] || *grid.corner[c] + 1 >= grid.points.size())
            continue;
        triangles.push_back({corners[c], grid.points[*grid.corner[c] + 1], grid.points[*grid.corner[c]]});
    }
    return triangles;
}

std::vector<ExplosionFragment> ExplosionFragments(int32_t layers, int32_t sections, CEffectRandom& random)
{
    const std::vector<Triangle> triangles = ExplosionTriangles(layers, sections);
    std::vector<ExplosionFragment> fragments(triangles.size());
    for (size_t k = 0; k < triangles.size(); ++k) {
        ExplosionFragment& fragment = fragments[k];
        fragment.vertices = triangles[k];
        const Triangle& t = triangles[k];
        fragment.centroid = {(t[0].x + t[1].x + t[2].x) * kThird, (t[0].y + t[1].y + t[2].y) * kThird};
        for (double& rate : fragment.spin)
            rate = SignedRate(random);
        fragment.spread = (random.Next() % kSpreadSteps) * kSpreadUnit;
    }
    return fragments;
}

PlacedFragment PlaceFragment(const ExplosionFragment& fragment, double width, double height, double texS, double texT,
                             double tau)
{
    PlacedFragment placed;
    const double ox = fragment.centroid.x * fragment.spread * tau;
    const double oy = fragment.centroid.y * fragment.spread * tau;
    double sumX = 0.0;
    double sumY = 0.0;
    for (size_t k = 0; k < 3; ++k) {
        const Point2& v = fragment.vertices[k];
        placed.position[k] = {width * v.x + ox, height * v.y + oy};
        placed.texture[k] = {(v.x + kHalf) * texS, (kHalf - v.y) * texT};
        sumX += placed.position[k].x;
        sumY += placed.position[k].y;
    }
    placed.pivot = {sumX / 3.0, sumY / 3.0};
    for (size_t axis = 0; axis < 3; ++axis)
        placed.angle[axis] = fragment.spin[axis] * tau;
    return placed;
}

} // namespace orvia::image
