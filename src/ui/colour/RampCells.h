#pragma once

// The ramp preview's cells: the square -1..1 (y upwards, the ramp's
// top-left at (-1, 1)) cut by the ramp's lines into one polygon per cell,
// each with the colours of its four corners in the order top-left,
// bottom-left, bottom-right, top-right. Horizontal lines come from anchors
// 1 and 2 (y = 1 - 2 x position), vertical ones from 4 and 5
// (x = 2 x position - 1), each direction taken in the order of position.
// Where a horizontal line meets a vertical one each component is the
// integer mean of the two lines' colours interpolated there.

#include "core/types/AnchorInformation.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvia::ui {

struct RampVertex
{
    float x = 0.0f;
    float y = 0.0f;
    std::array<int32_t, 4> rgba{}; // 0..255 each
};

using RampCell = std::array<RampVertex, 4>;

std::vector<RampCell> RampPreviewCells(const AnchorRamp& anchors);

} // namespace orvia::ui
