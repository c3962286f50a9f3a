#include "effects/image/FlipboardGeometry.h"

#include "effects/image/FlipboardParams.h"

#include <algorithm>
#include <cmath>

namespace orvia::image {

namespace {

constexpr double kTravel = 4.0 / 3.0;
constexpr double kCentreTravel = 1.5;
constexpr int32_t kExtraRates = 4;
constexpr int32_t kOrientationVertical = 0;
constexpr int32_t kOrientationHorizontal = 1;

void SetOrientation(CEffectPiece& tile, bool aboutVertical)
{
    tile.spin[0] = aboutVertical ? 0.0 : kFlipMaxAngle;
    tile.spin[1] = aboutVertical ? kFlipMaxAngle : 0.0;
    tile.spin[2] = 0.0;
}

} // namespace

void LayOutFlipboard(std::vector<CEffectPiece>& tiles, const CFlipboardParams& params, CEffectRandom& random)
{
    for (CEffectPiece& tile : tiles) {
        if (params.m_nOrientation == kOrientationVertical)
            SetOrientation(tile, true);
        else if (params.m_nOrientation == kOrientationHorizontal)
            SetOrientation(tile, false);
        else
            SetOrientation(tile, random.Next() % 2 == 1);
        tile.velocity[0] = 1.0;
        tile.velocity[1] = 1.0;
        tile.velocity[2] = 0.0;
        if (!params.m_bSynchronized) {
            tile.velocity[1] += random.Next() % kExtraRates;
            tile.velocity[0] += random.Next() % kExtraRates;
        }
        tile.time = -1.0;
    }
}

std::vector<CEffectPiece> FlipboardBackTiles(const std::vector<CEffectPiece>& front, int32_t rows, int32_t columns,
                                             double backS, double backT)
{
    std::vector<CEffectPiece> back = front;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const size_t k = static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
            if (k >= back.size())
                return back;
            CEffectPiece& tile = back[k];
            tile.velocity[0] = tile.velocity[1] = tile.velocity[2] = 0.0;
            tile.time = -1.0;
            const auto s0 = static_cast<float>(c * backS / columns);
            const auto s1 = static_cast<float>((c + 1) * backS / columns);
            // Mirrored so that the back picture reads correctly from behind.
            const bool aboutY = FlipAxis(tile) == CEffectPiece::kAxisY;
            const auto tTop = static_cast<float>(backT - r * backT / rows);
            const auto tBottom = static_cast<float>(backT - (r + 1) * backT / rows);
            if (aboutY)
                tile.tex = {Vec2f{s1, tTop}, Vec2f{s1, tBottom}, Vec2f{s0, tBottom}, Vec2f{s0, tTop}};
            else
                tile.tex = {Vec2f{s0, tBottom}, Vec2f{s0, tTop}, Vec2f{s1, tTop}, Vec2f{s1, tBottom}};
            tile.ResetToRest(-1.0f);
        }
    }
    return back;
}

Point2f FlipFront(int32_t from, double width, double height, double q)
{
    const double hw = width / 2.0;
    const double hh = height / 2.0;
    const double tx = kTravel * width * q;
    const double ty = kTravel * height * q;
    switch (from) {
    case 0: return {-hw + tx, hh - ty};
    case 1: return {hw, hh - ty};
    case 2: return {hw - tx, hh - ty};
    case 3: return {-hw + tx, -hh};
    case 4: return {kCentreTravel * width * q, kCentreTravel * height * q};
    case 5: return {hw - tx, -hh};
    case 6: return {-hw + tx, -hh + ty};
    case 7: return {-hw, -hh + ty};
    case 8: return {hw - tx, -hh + ty};
    default: return {0.0, 0.0};
    }
}

bool FlipReached(int32_t from, const CEffectPiece& tile, Point2f front)
{
    const double fx = front.x;
    const double fy = front.y;
    const Vec3f& v0 = tile.v[0];
    const Vec3f& v1 = tile.v[1];
    const Vec3f& v2 = tile.v[2];
    const Vec3f& v3 = tile.v[3];
    switch (from) {
    case 0:
    case 1:
    case 3: return v0.x < fx && fy < v0.y;
    case 2:
    case 5: return fx <= v3.x && fy <= v3.y;
    case 4:
        return -fx <= tile.centre.x && tile.centre.x <= fx && -fy <= tile.centre.y && tile.centre.y <= fy;
    case 6: return v1.x < fx && v1.y < fy;
    case 7:
    case 8: return fx <= v2.x && v2.y <= fy;
    default: return true;
    }
}

void PrepareFlipStarts(std::vector<CEffectPiece>& tiles, int32_t from, double width, double height, int32_t steps)
{
    if (steps <= 0)
        return;
    for (int32_t k = 0; k <= steps; ++k) {
        const Point2f front = FlipFront(from, width, height, static_cast<double>(k) / steps);
        for (CEffectPiece& tile : tiles)
            if (tile.time < 0.0 && FlipReached(from, tile, front))
                tile.time = k;
    }
}

int32_t FlipAxis(const CEffectPiece& tile)
{
    return tile.spin[0] == 0.0 ? CEffectPiece::kAxisY : CEffectPiece::kAxisX;
}

double FlipAngle(int32_t from, CEffectPiece& tile, Point2f front, double p, double time, int32_t steps,
                 int32_t* axis)
{
    *axis = FlipAxis(tile);
    const bool aboutY = *axis == CEffectPiece::kAxisY;
    const double spin = aboutY ? tile.spin[1] : tile.spin[0];
    const double rate = aboutY ? tile.velocity[1] : tile.velocity[0];
    double angle = 0.0;
    if (from < 0 || from >= CFlipboardParams::kFlipAllAtOnce) {
        angle = spin * rate * p;
    } else {
        if (!FlipReached(from, tile, front))
            return 0.0;
        if (tile.time < 0.0)
            tile.time = time;
        const double span = steps - tile.time;
        // A tile reached at the last step has nothing left to turn through.
        if (span <= 0.0)
            return 0.0;
        angle = spin * rate * std::fabs(time - tile.time) / span;
    }
    return std::min(angle, kFlipMaxAngle);
}

} // namespace orvia::image
