#include "effects/image/SurfaceGeometry.h"

#include "effects/image/FlagParams.h"

#include <algorithm>
#include <cmath>

namespace orvia::image {

namespace {

constexpr double kSurfacePi = 3.141592653589793;
constexpr double kSurfaceTwoPi = 6.283185307179586;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kFlagSwing = 0.2;
constexpr double kWindUnit = 0.1;
constexpr double kLeafRate = 1.5;
constexpr double kLeafLift = 0.5 * 0.15915494309189535;
constexpr int32_t kLeafDiagonals = 15;
constexpr double kSurfacePercent = 0.01;

Vec3f F3(double x, double y, double z)
{
    return Vec3f{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

Vec2f F2(double s, double t)
{
    return Vec2f{static_cast<float>(s), static_cast<float>(t)};
}

// Steps from the leaf's corner at the picture's centre to point (a, b).
int32_t LeafDiagonal(int32_t leaf, int32_t a, int32_t b)
{
    const int32_t last = kLeafSide - 1;
    switch (leaf) {
    case 0: return (last - a) + (last - b);
    case 1: return (last - a) + b;
    case 2: return a + (last - b);
    default: return a + b;
    }
}

} // namespace

FlagNet MakeFlagNet(const CFlagParams& params, double width, double height, double phi)
{
    FlagNet net{};
    const int32_t last = kFlagSide - 1;
    for (int32_t a = 0; a < kFlagSide; ++a) {
        for (int32_t b = 0; b < kFlagSide; ++b) {
            const int32_t k = params.m_nWindDirection == 0 ? a : b;
            const double w = kFlagSwing * std::sin(k * kSurfacePi / 4.0 + phi);
            net[static_cast<size_t>(kFlagSide * a + b)] =
                F3(a * width / last - width / 2.0 + (params.m_bWaveX ? w : 0.0),
                   height / 2.0 - b * height / last + (params.m_bWaveY ? w : 0.0), params.m_bWaveZ ? w : 0.0);
        }
    }
    return net;
}

double FlagPhase(int32_t windSpeed, double p, int32_t steps)
{
    return p * steps * windSpeed * kWindUnit;
}

double GlobeAngle(double p, int32_t steps, int32_t speed, bool clockwise)
{
    // More turns than field steps leave no whole step per turn: no turn.
    if (speed <= 0 || steps / speed == 0)
        return 0.0;
    const double omega = kSurfaceTwoPi / (steps / speed);
    const double angle = p * steps * omega * kDegreesPerRadian * p;
    return clockwise ? -angle : angle;
}

Vec3f GlobePoint(double theta, double phi, double r)
{
    return F3(r * std::sin(theta) * std::cos(phi), r * std::cos(theta), r * std::sin(theta) * std::sin(phi));
}

std::vector<GlobeCorner> GlobeBand(int32_t band, double r, double texS, double texT)
{
    std::vector<GlobeCorner> strip;
    strip.reserve(2 * kGlobeColumns);
    const double theta0 = band * kSurfacePi / kGlobeBands;
    const double theta1 = (band + 1) * kSurfacePi / kGlobeBands;
    const double t0 = static_cast<double>(band) / kGlobeBands * texT;
    const double t1 = static_cast<double>(band + 1) / kGlobeBands * texT;
    for (int32_t i = 0; i < kGlobeColumns; ++i) {
        const double phi = -kSurfacePi / 2.0 - i * kSurfacePi / kGlobeBands;
        const double s = static_cast<double>(i) / (kGlobeColumns - 1) * texS;
        strip.push_back({GlobePoint(theta1, phi, r), F2(s, t1)});
        strip.push_back({GlobePoint(theta0, phi, r), F2(s, t0)});
    }
    return strip;
}

double LeafDivisor(int32_t coverage)
{
    if (coverage <= 0)
        return 2.0;
    if (coverage < 50)
        return 2.5;
    if (coverage == 50)
        return 3.0;
    if (coverage < 99)
        return 5.0;
    return 1000000.0;
}

std::array<Leaf, kLeafCount> MakeLeaves(int32_t coverage, double width, double height, double texS, double texT,
                                        double p)
{
    std::array<Leaf, kLeafCount> leaves{};
    const double hw = width / 2.0;
    const double hh = height / 2.0;
    const double d = LeafDivisor(coverage);
    const double r = std::sqrt(hw * hw + hh * hh);
    const double lift = r * kLeafLift;
    const int32_t last = kLeafSide - 1;
    for (int32_t leaf = 0; leaf < kLeafCount; ++leaf) {
        const bool left = leaf < 2;
        const bool top = leaf % 2 == 0;
        const double ox = (left ? -hw : hw) / d;
        const double oy = (top ? hh : -hh) / d;
        // Each leaf leaves towards its outer corner.
        const double xRate = kLeafRate * hh * (left ? 1.0 : -1.0);
        const double yRate = kLeafRate * hw * (top ? -1.0 : 1.0);
        Leaf& out = leaves[static_cast<size_t>(leaf)];
        for (int32_t a = 0; a < kLeafSide; ++a) {
            for (int32_t b = 0; b < kLeafSide; ++b) {
                double x = a * hw / last - hw / 2.0 + ox;
                double y = hh / 2.0 - b * hh / last + oy;
                double z = 0.0;
                const double start = static_cast<double>(LeafDiagonal(leaf, a, b)) / (kLeafDiagonals - 1);
                if (start <= p) {
                    const double run = p - start;
                    x -= run * xRate;
                    y -= run * yRate;
                    z += (1.0 - std::cos(run * kSurfaceTwoPi)) * lift;
                }
                out.net[static_cast<size_t>(kLeafSide * a + b)] = F3(x, y, z);
            }
        }
        const double s0 = left ? 0.0 : texS / 2.0;
        const double s1 = left ? texS / 2.0 : texS;
        const double t0 = top ? 0.0 : texT / 2.0;
        const double t1 = top ? texT / 2.0 : texT;
        out.corners = {F2(s0, t0), F2(s0, t1), F2(s1, t0), F2(s1, t1)};
    }
    return leaves;
}

Leaf ArrangeLeaf(const Leaf& leaf, int32_t index)
{
    const bool left = index < 2;
    const bool top = index % 2 == 0;
    const int32_t last = kLeafSide - 1;
    Leaf arranged;
    for (int32_t a = 0; a < kLeafSide; ++a)
        for (int32_t b = 0; b < kLeafSide; ++b)
            arranged.net[static_cast<size_t>(kLeafSide * a + b)] =
                leaf.net[static_cast<size_t>(kLeafSide * (left ? last - a : a) + (top ? last - b : b))];
    // Corners (a 0 b 0), (a 0 b 7), (a 7 b 0), (a 7 b 7) reordered alike.
    for (int32_t a = 0; a < 2; ++a)
        for (int32_t b = 0; b < 2; ++b)
            arranged.corners[static_cast<size_t>(2 * a + b)] =
                leaf.corners[static_cast<size_t>(2 * (left ? 1 - a : a) + (top ? 1 - b : b))];
    return arranged;
}

std::array<Vec3f, 4> FocusCorners(int32_t anchor, double width, double height, int32_t length, double p)
{
    const double dx = width * length * p;
    const double dy = height * length * p;
    // Offsets of the left and right x, the top and bottom y.
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
    switch (anchor) {
    case 0: left = -dx / 2; right = dx / 2; top = dy / 2; bottom = -dy / 2; break;
    case 1: left = -dx; bottom = -dy; break;
    case 2: left = -dx; top = dy; break;
    case 3: right = dx; top = dy; break;
    case 4: right = dx; bottom = -dy; break;
    case 5: left = -dx / 2; right = dx / 2; bottom = -dy; break;
    case 6: left = -dx / 2; right = dx / 2; top = dy; break;
    case 7: right = dx; top = dy / 2; bottom = -dy / 2; break;
    case 8: left = -dx; top = dy / 2; bottom = -dy / 2; break;
    default: break;
    }
    return {F3(-width / 2 + left, height / 2 + top, 0.0), F3(-width / 2 + left, -height / 2 + bottom, 0.0),
            F3(width / 2 + right, height / 2 + top, 0.0), F3(width / 2 + right, -height / 2 + bottom, 0.0)};
}

double MatrixColumnFactor(int32_t i, int32_t count)
{
    if (count % 2 == 1)
        return i - count / 2 - 1;
    const int32_t h = count / 2;
    const int32_t c = i > h ? i - h : i - h - 1;
    return c < 1 ? c + 0.5 : c - 0.5;
}

double MatrixRowFactor(int32_t j, int32_t count)
{
    if (count % 2 == 1)
        return count / 2 - j + 1;
    const int32_t h = count / 2;
    const int32_t c = j > h ? h - j : h - j + 1;
    return c < 1 ? c + 0.5 : c - 0.5;
}

std::vector<MatrixTile> MatrixTiles(int32_t across, int32_t down, int32_t speed, double width, double height,
                                    double texS, double texT, double progress)
{
    std::vector<MatrixTile> tiles;
    if (across <= 0 || down <= 0)
        return tiles;
    tiles.reserve(static_cast<size_t>(across) * static_cast<size_t>(down));
    const double spread = (width + height) * kSurfacePercent * speed * kSurfacePercent;
    for (int32_t i = 1; i <= across; ++i) {
        for (int32_t j = 1; j <= down; ++j) {
            // A single tile across (or down) has no half to spread by.
            const double dx = across / 2 == 0 ? 0.0 : MatrixColumnFactor(i, across) * progress / (across / 2) * spread;
            const double dy = down / 2 == 0 ? 0.0 : MatrixRowFactor(j, down) * progress / (down / 2) * spread;
            const double x0 = (i - 1) * width / across - width / 2.0;
            const double x1 = i * width / across - width / 2.0;
            const double y0 = (down - j + 1) * height / down - height / 2.0;
            const double y1 = (down - j) * height / down - height / 2.0;
            const double s0 = (i - 1) * texS / across;
            const double s1 = i * texS / across;
            const double t0 = (j - 1) * texT / down;
            const double t1 = j * texT / down;
            tiles.push_back({{F3(x0 + dx, y0 + dy, 0.0), F3(x0 + dx, y1 + dy, 0.0), F3(x1 + dx, y1 + dy, 0.0),
                              F3(x1 + dx, y0 + dy, 0.0)},
                             {F2(s0, t0), F2(s0, t1), F2(s1, t1), F2(s1, t0)}});
        }
    }
    return tiles;
}

} // namespace orvia::image
