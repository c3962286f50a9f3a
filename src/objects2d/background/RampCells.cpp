#include "objects2d/background/RampCells.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace orvia {

namespace {

constexpr int32_t kOrigin = 0;
constexpr int32_t kFarCorner = 3;
constexpr int32_t kFarRightCorner = 6;
constexpr int32_t kOriginRightCorner = 9;

// One split line: the anchor that gives its colour at the near end, its
// position at each end (fractions of the rectangle) and the colour at the
// far end (the anchor's opposite).
struct SplitLine
{
    int32_t anchor = 0;
    float start = 0.0f;  // column: far edge; row: left side
    float end = 0.0f;    // column: origin edge; row: right side
};

std::array<int32_t, 4> AnchorColour(const AnchorInformation& a)
{
    return {a.red, a.green, a.blue, a.alpha};
}

bool InUse(const AnchorRamp& anchors, int32_t index)
{
    return anchors[static_cast<std::size_t>(index)].inUse != 0;
}

float Position(const AnchorRamp& anchors, int32_t index)
{
    return anchors[static_cast<std::size_t>(index)].position;
}

// The two anchors ordered by position; `tieFirst` comes first on a tie.
std::array<int32_t, 2> Ordered(const AnchorRamp& anchors, int32_t first, int32_t second, int32_t tieFirst)
{
    const float a = Position(anchors, first);
    const float b = Position(anchors, second);
    if (a < b)
        return {first, second};
    if (b < a)
        return {second, first};
    return tieFirst == first ? std::array<int32_t, 2>{first, second} : std::array<int32_t, 2>{second, first};
}

// A line whose end takes the opposite anchor's own position (slanted).
SplitLine Slanted(const AnchorRamp& anchors, int32_t anchor)
{
    return {anchor, Position(anchors, anchor), 1.0f - Position(anchors, OppositeAnchor(anchor))};
}

SplitLine Straight(const AnchorRamp& anchors, int32_t anchor)
{
    return {anchor, Position(anchors, anchor), Position(anchors, anchor)};
}

// The grid of column lines (far-edge anchors) and row lines (side anchors).
struct RampGrid
{
    std::vector<SplitLine> columns;
    std::vector<SplitLine> rows;
};

RampGrid GridOf(const AnchorRamp& anchors, int32_t drawingCase)
{
    RampGrid grid;
    const int32_t oneFar = InUse(anchors, 4) ? 4 : 5;
    const int32_t oneSide = InUse(anchors, 1) ? 1 : 2;
    switch (drawingCase) {
    case 1:
        grid.columns = {Straight(anchors, oneFar)};
        break;
    case 2:
        for (int32_t a : Ordered(anchors, 4, 5, 4))
            grid.columns.push_back(Slanted(anchors, a));
        break;
    case 3:
        grid.rows = {Straight(anchors, oneSide)};
        break;
    case 4:
        for (int32_t a : Ordered(anchors, 1, 2, 1))
            grid.rows.push_back(Slanted(anchors, a));
        break;
    case 5:
        grid.rows = {Straight(anchors, oneSide)};
        grid.columns = {Straight(anchors, oneFar)};
        break;
    case 6:
        for (int32_t a : Ordered(anchors, 1, 2, 2))
            grid.rows.push_back(Straight(anchors, a));
        grid.columns = {Straight(anchors, oneFar)};
        break;
    case 7:
        grid.rows = {Straight(anchors, oneSide)};
        for (int32_t a : Ordered(anchors, 4, 5, 5))
            grid.columns.push_back(Straight(anchors, a));
        break;
    case 8:
        for (int32_t a : Ordered(anchors, 1, 2, 2))
            grid.rows.push_back(Straight(anchors, a));
        for (int32_t a : Ordered(anchors, 4, 5, 5))
            grid.columns.push_back(Straight(anchors, a));
        break;
    default:
        break;
    }
    return grid;
}

} // namespace

int32_t OppositeAnchor(int32_t anchor)
{
    static constexpr int32_t kOpposite[kAnchorCount] = {9, 8, 7, 6, 11, 10, 3, 2, 1, 0, 5, 4};
    return anchor >= 0 && anchor < kAnchorCount ? kOpposite[anchor] : -1;
}

namespace {

// `from` moved by the fraction `position` of the way to `to`, truncated
// toward zero. Anchors from a damaged record or stream may hold any alpha
// and any position: the step is taken in 64 bits, a position that is no
// number moves nothing, and the result is kept to the 32-bit range.
int32_t CrossingStep(int32_t from, int32_t to, float position)
{
    const float step = static_cast<float>(static_cast<int64_t>(to) - from) * position;
    if (!std::isfinite(step))
        return from;
    const float limit = 4294967296.0f;
    const int64_t moved = from + static_cast<int64_t>(std::clamp(step, -limit, limit));
    return static_cast<int32_t>(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

} // namespace

std::array<int32_t, 4> CrossingColour(const AnchorRamp& anchors, int32_t side, int32_t far)
{
    const auto l = AnchorColour(anchors[static_cast<std::size_t>(side)]);
    const auto lo = AnchorColour(anchors[static_cast<std::size_t>(OppositeAnchor(side))]);
    const auto b = AnchorColour(anchors[static_cast<std::size_t>(far)]);
    const auto bo = AnchorColour(anchors[static_cast<std::size_t>(OppositeAnchor(far))]);
    const float posFar = Position(anchors, far);
    const float posSide = Position(anchors, side);
    std::array<int32_t, 4> out{};
    for (std::size_t c = 0; c < 4; ++c) {
        const int32_t across = CrossingStep(l[c], lo[c], posFar);
        const int32_t down = CrossingStep(b[c], bo[c], posSide);
        const auto mixed = static_cast<int32_t>((static_cast<int64_t>(across) + down) / 2);
        out[c] = c < 3 ? (mixed & 0xFF) : mixed;
    }
    return out;
}

std::vector<RampCell> BuildRampCells(const AnchorRamp& anchors, int32_t drawingCase, float x, float y, float w,
                                     float h)
{
    if (drawingCase < 0 || drawingCase > 8)
        return {};
    const RampGrid grid = GridOf(anchors, drawingCase);
    const std::size_t lastColumn = grid.columns.size() + 1;
    const std::size_t lastRow = grid.rows.size() + 1;
    // The vertex at grid point (i, j): i counts columns from the left side,
    // j rows from the origin edge.
    auto vertex = [&](std::size_t i, std::size_t j) {
        RampVertex v;
        const bool left = i == 0;
        const bool right = i == lastColumn;
        const bool origin = j == 0;
        const bool far = j == lastRow;
        if (left)
            v.x = x;
        else if (right)
            v.x = x + w;
        else
            v.x = x + (origin ? grid.columns[i - 1].end : grid.columns[i - 1].start) * w;
        if (origin)
            v.y = y;
        else if (far)
            v.y = y + h;
        else
            v.y = y + (right ? grid.rows[j - 1].end : grid.rows[j - 1].start) * h;
        int32_t anchor = -1;
        if (left)
            anchor = origin ? kOrigin : (far ? kFarCorner : grid.rows[j - 1].anchor);
        else if (right)
            anchor = origin ? kOriginRightCorner : (far ? kFarRightCorner : OppositeAnchor(grid.rows[j - 1].anchor));
        else if (origin)
            anchor = OppositeAnchor(grid.columns[i - 1].anchor);
        else if (far)
            anchor = grid.columns[i - 1].anchor;
        const auto colour = anchor >= 0 ? AnchorColour(anchors[static_cast<std::size_t>(anchor)])
                                        : CrossingColour(anchors, grid.rows[j - 1].anchor, grid.columns[i - 1].anchor);
        std::copy(colour.begin(), colour.end(), v.rgba);
        return v;
    };
    std::vector<RampCell> cells;
    for (std::size_t i = 0; i < lastColumn; ++i) {
        for (std::size_t j = 0; j < lastRow; ++j)
            cells.push_back({vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1), vertex(i + 1, j)});
    }
    return cells;
}

} // namespace orvia
