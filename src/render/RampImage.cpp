#include "render/RampImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orvia {
namespace {

using Rgba = std::array<int32_t, 4>;

constexpr int32_t kTopLeft = 0;
constexpr int32_t kBottomLeft = 3;
constexpr int32_t kBottomRight = 6;
constexpr int32_t kTopRight = 9;

// A stored position as a fraction 0 to 1 (NaN counts as 0).
float Position(const AnchorInformation& anchor)
{
    const float p = anchor.position;
    if (!(p > 0.0f))
        return 0.0f;
    return p > 1.0f ? 1.0f : p;
}

Rgba ColourOf(const AnchorInformation& anchor)
{
    return {anchor.red, anchor.green, anchor.blue, std::clamp<int32_t>(anchor.alpha, 0, 255)};
}

// The lines of one direction the case draws: `count` of the two candidate
// anchors, those in use first, ordered by their positions.
std::vector<int32_t> PickLines(const AnchorInformation* anchors, int32_t first, int32_t second, int32_t count)
{
    std::vector<int32_t> order;
    for (int32_t index : {first, second})
        if (anchors[index].inUse)
            order.push_back(index);
    for (int32_t index : {first, second})
        if (!anchors[index].inUse)
            order.push_back(index);
    order.resize(static_cast<size_t>(count));
    std::stable_sort(order.begin(), order.end(), [anchors](int32_t a, int32_t b) {
        return Position(anchors[a]) < Position(anchors[b]);
    });
    return order;
}

struct Layout
{
    std::vector<int32_t> rows;     // horizontal line anchors, top to bottom
    std::vector<int32_t> columns;  // vertical line anchors, left to right
};

bool MakeLayout(const AnchorInformation* anchors, int32_t drawingCase, Layout* layout)
{
    int32_t horizontal = 0;
    int32_t vertical = 0;
    if (!anchors || !RampLineCounts(drawingCase, &horizontal, &vertical))
        return false;
    layout->rows = PickLines(anchors, 1, 2, horizontal);
    layout->columns = PickLines(anchors, 4, 5, vertical);
    return true;
}

// Where horizontal line h crosses vertical line v.
Rgba Crossing(const AnchorInformation* anchors, int32_t h, int32_t v)
{
    const Rgba left = ColourOf(anchors[h]);
    const Rgba right = ColourOf(anchors[RampBuddy(h)]);
    const Rgba bottom = ColourOf(anchors[v]);
    const Rgba top = ColourOf(anchors[RampBuddy(v)]);
    const float along = Position(anchors[v]);
    const float down = Position(anchors[h]);
    Rgba out{};
    for (size_t c = 0; c < 4; ++c) {
        const int32_t a = left[c] + static_cast<int32_t>(static_cast<float>(right[c] - left[c]) * along);
        const int32_t b = bottom[c] + static_cast<int32_t>(static_cast<float>(top[c] - bottom[c]) * down);
        out[c] = (a + b) / 2;
        if (c < 3)
            out[c] &= 0xFF;
    }
    return out;
}

// The colour of grid point (row r, column c): rows 0 (top edge), the lines,
// then the bottom edge; columns likewise from the left.
Rgba GridColour(const AnchorInformation* anchors, const Layout& layout, size_t r, size_t c)
{
    const size_t lastRow = layout.rows.size() + 1;
    const size_t lastColumn = layout.columns.size() + 1;
    const bool top = r == 0, bottom = r == lastRow, left = c == 0, right = c == lastColumn;
    if (top && left)
        return ColourOf(anchors[kTopLeft]);
    if (top && right)
        return ColourOf(anchors[kTopRight]);
    if (bottom && left)
        return ColourOf(anchors[kBottomLeft]);
    if (bottom && right)
        return ColourOf(anchors[kBottomRight]);
    if (left)
        return ColourOf(anchors[layout.rows[r - 1]]);
    if (right)
        return ColourOf(anchors[RampBuddy(layout.rows[r - 1])]);
    if (bottom)
        return ColourOf(anchors[layout.columns[c - 1]]);
    if (top)
        return ColourOf(anchors[RampBuddy(layout.columns[c - 1])]);
    return Crossing(anchors, layout.rows[r - 1], layout.columns[c - 1]);
}

// Cell boundaries of one direction: 0, the line positions, 1.
std::vector<float> Bounds(const AnchorInformation* anchors, const std::vector<int32_t>& lines)
{
    std::vector<float> bounds{0.0f};
    for (int32_t line : lines)
        bounds.push_back(Position(anchors[line]));
    bounds.push_back(1.0f);
    return bounds;
}

// The cell holding fraction f, and f's place inside it (0 to 1).
size_t Locate(const std::vector<float>& bounds, float f, float* local)
{
    size_t cell = 0;
    while (cell + 2 < bounds.size() && f >= bounds[cell + 1])
        ++cell;
    const float span = bounds[cell + 1] - bounds[cell];
    *local = span > 0.0f ? std::clamp((f - bounds[cell]) / span, 0.0f, 1.0f) : 0.0f;
    return cell;
}

void Mix(uint64_t* hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        *hash ^= bytes[i];
        *hash *= 0x100000001B3ull;
    }
}

void MixInt(uint64_t* hash, int32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    Mix(hash, bytes, 4);
}

void MixColour(uint64_t* hash, const AnchorInformation& anchor)
{
    const Rgba colour = ColourOf(anchor);
    for (int32_t component : colour)
        MixInt(hash, component);
}

} // namespace

int32_t RampBuddy(int32_t index)
{
    static constexpr std::array<int32_t, 12> kBuddies{9, 8, 7, 6, 11, 10, 3, 2, 1, 0, 5, 4};
    return index >= 0 && index < 12 ? kBuddies[static_cast<size_t>(index)] : -1;
}

bool RampLineCounts(int32_t drawingCase, int32_t* horizontal, int32_t* vertical)
{
    static constexpr std::array<std::array<int32_t, 2>, 9> kCounts{
        {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}};
    if (drawingCase < 0 || drawingCase > 8)
        return false;
    *horizontal = kCounts[static_cast<size_t>(drawingCase)][0];
    *vertical = kCounts[static_cast<size_t>(drawingCase)][1];
    return true;
}

bool DrawRamp(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, bool bottomUp,
              const AnchorInformation* anchors, int32_t drawingCase)
{
    Layout layout;
    if (!pixels || width < 1 || height < 1 || rowBytes < width * 4 || !MakeLayout(anchors, drawingCase, &layout))
        return false;
    const std::vector<float> rowBounds = Bounds(anchors, layout.rows);
    const std::vector<float> columnBounds = Bounds(anchors, layout.columns);
    // Corner colours of every grid point, row by row.
    const size_t gridColumns = columnBounds.size();
    std::vector<Rgba> grid(rowBounds.size() * gridColumns);
    for (size_t r = 0; r < rowBounds.size(); ++r)
        for (size_t c = 0; c < gridColumns; ++c)
            grid[r * gridColumns + c] = GridColour(anchors, layout, r, c);

    for (int32_t y = 0; y < height; ++y) {
        float v = 0.0f;
        const size_t row = Locate(rowBounds, (static_cast<float>(y) + 0.5f) / static_cast<float>(height), &v);
        const int32_t memoryRow = bottomUp ? height - 1 - y : y;
        uint8_t* out = pixels + static_cast<size_t>(memoryRow) * static_cast<size_t>(rowBytes);
        for (int32_t x = 0; x < width; ++x, out += 4) {
            float u = 0.0f;
            const size_t column = Locate(columnBounds, (static_cast<float>(x) + 0.5f) / static_cast<float>(width), &u);
            const Rgba& topLeft = grid[row * gridColumns + column];
            const Rgba& topRight = grid[row * gridColumns + column + 1];
            const Rgba& bottomLeft = grid[(row + 1) * gridColumns + column];
            const Rgba& bottomRight = grid[(row + 1) * gridColumns + column + 1];
            uint8_t rgba[4];
            for (size_t c = 0; c < 4; ++c) {
                const float upper = static_cast<float>(topLeft[c]) + (static_cast<float>(topRight[c] - topLeft[c])) * u;
                const float lower =
                    static_cast<float>(bottomLeft[c]) + (static_cast<float>(bottomRight[c] - bottomLeft[c])) * u;
                const float value = upper + (lower - upper) * v;
                rgba[c] = static_cast<uint8_t>(std::clamp(std::lround(value), 0l, 255l));
            }
            out[0] = rgba[2];
            out[1] = rgba[1];
            out[2] = rgba[0];
            out[3] = rgba[3];
        }
    }
    return true;
}

QString RampName(const AnchorInformation* anchors, int32_t drawingCase)
{
    if (!anchors)
        return QString();
    uint64_t hash = 0xCBF29CE484222325ull;
    MixInt(&hash, drawingCase);
    for (int32_t corner : {kTopLeft, kBottomLeft, kBottomRight, kTopRight})
        MixColour(&hash, anchors[corner]);
    Layout layout;
    if (MakeLayout(anchors, drawingCase, &layout)) {
        for (const std::vector<int32_t>* lines : {&layout.rows, &layout.columns}) {
            for (int32_t line : *lines) {
                MixInt(&hash, line);
                MixColour(&hash, anchors[line]);
                MixColour(&hash, anchors[RampBuddy(line)]);
                const float position = Position(anchors[line]);
                uint32_t bits = 0;
                std::memcpy(&bits, &position, 4);
                MixInt(&hash, static_cast<int32_t>(bits));
            }
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "<RAMP> %d #%016llX", static_cast<int>(drawingCase),
                  static_cast<unsigned long long>(hash));
    return QString::fromLatin1(text);
}

bool IsRampName(const QString& name)
{
    return name.startsWith(QLatin1String("<RAMP> "));
}

} // namespace orvia
