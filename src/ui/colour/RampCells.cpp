#include "ui/colour/RampCells.h"

#include <algorithm>

namespace orvia::ui {

namespace {

constexpr int kCellBuddies[kAnchorCount] = {9, 8, 7, 6, 11, 10, 3, 2, 1, 0, 5, 4};

std::array<int32_t, 4> CellColour(const AnchorInformation& anchor)
{
    return {anchor.red, anchor.green, anchor.blue, anchor.alpha};
}

// A line across the square: its anchor (1, 2, 4 or 5) and where it lies.
struct CellLine
{
    int anchor = 0;
    float at = 0.0f;
};

std::vector<CellLine> CellLines(const AnchorRamp& anchors, int first, int second, bool horizontal)
{
    std::vector<CellLine> lines;
    for (int index : {first, second}) {
        const AnchorInformation& anchor = anchors[static_cast<size_t>(index)];
        if (!anchor.inUse)
            continue;
        lines.push_back({index, horizontal ? 1.0f - 2.0f * anchor.position : 2.0f * anchor.position - 1.0f});
    }
    // In the order of position: downwards for rows, rightwards for columns.
    std::sort(lines.begin(), lines.end(), [&](const CellLine& a, const CellLine& b) {
        return anchors[static_cast<size_t>(a.anchor)].position < anchors[static_cast<size_t>(b.anchor)].position;
    });
    return lines;
}

std::array<int32_t, 4> Crossing(const AnchorRamp& anchors, int h, int v)
{
    const AnchorInformation& left = anchors[static_cast<size_t>(h)];
    const AnchorInformation& right = anchors[static_cast<size_t>(kCellBuddies[h])];
    const AnchorInformation& bottom = anchors[static_cast<size_t>(v)];
    const AnchorInformation& top = anchors[static_cast<size_t>(kCellBuddies[v])];
    const std::array<int32_t, 4> l = CellColour(left);
    const std::array<int32_t, 4> r = CellColour(right);
    const std::array<int32_t, 4> b = CellColour(bottom);
    const std::array<int32_t, 4> t = CellColour(top);
    std::array<int32_t, 4> mixed{};
    for (size_t c = 0; c < mixed.size(); ++c) {
        const int32_t along = l[c] + static_cast<int32_t>(static_cast<float>(r[c] - l[c]) * bottom.position);
        const int32_t across = b[c] + static_cast<int32_t>(static_cast<float>(t[c] - b[c]) * left.position);
        mixed[c] = (along + across) / 2;
        if (c < 3)
            mixed[c] &= 0xFF;
    }
    return mixed;
}

} // namespace

std::vector<RampCell> RampPreviewCells(const AnchorRamp& anchors)
{
    const std::vector<CellLine> rows = CellLines(anchors, 1, 2, true);
    const std::vector<CellLine> columns = CellLines(anchors, 4, 5, false);
    // Grid points: row r (0 the top edge .. rows + 1 the bottom edge), column
    // c (0 the left edge .. columns + 1 the right edge).
    const size_t rowCount = rows.size() + 2;
    const size_t columnCount = columns.size() + 2;
    const auto yOf = [&](size_t r) { return r == 0 ? 1.0f : r == rowCount - 1 ? -1.0f : rows[r - 1].at; };
    const auto xOf = [&](size_t c) { return c == 0 ? -1.0f : c == columnCount - 1 ? 1.0f : columns[c - 1].at; };
    const auto colourAt = [&](size_t r, size_t c) -> std::array<int32_t, 4> {
        const bool topEdge = r == 0;
        const bool bottomEdge = r == rowCount - 1;
        const bool leftEdge = c == 0;
        const bool rightEdge = c == columnCount - 1;
        const auto anchor = [&](int index) { return CellColour(anchors[static_cast<size_t>(index)]); };
        if ((topEdge || bottomEdge) && (leftEdge || rightEdge))
            return anchor(topEdge ? (leftEdge ? 0 : 9) : (leftEdge ? 3 : 6));
        if (leftEdge || rightEdge) {
            const int h = rows[r - 1].anchor;
            return anchor(leftEdge ? h : kCellBuddies[h]);
        }
        if (topEdge || bottomEdge) {
            const int v = columns[c - 1].anchor;
            return anchor(bottomEdge ? v : kCellBuddies[v]);
        }
        return Crossing(anchors, rows[r - 1].anchor, columns[c - 1].anchor);
    };
    std::vector<RampCell> cells;
    for (size_t r = 0; r + 1 < rowCount; ++r) {
        for (size_t c = 0; c + 1 < columnCount; ++c) {
            RampCell cell;
            cell[0] = {xOf(c), yOf(r), colourAt(r, c)};
            cell[1] = {xOf(c), yOf(r + 1), colourAt(r + 1, c)};
            cell[2] = {xOf(c + 1), yOf(r + 1), colourAt(r + 1, c + 1)};
            cell[3] = {xOf(c + 1), yOf(r), colourAt(r, c + 1)};
            cells.push_back(cell);
        }
    }
    return cells;
}

} // namespace orvia::ui
