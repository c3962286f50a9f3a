#pragma once

// The gradient description of a surface's colour ramp, as the 2D graphics
// library lays it out: the anchors of the ramp (a 192-byte record, kept and
// stored exactly as it is) and how the ramp is drawn (a 32-bit word).

#include <array>
#include <cstdint>

struct AnchorInformation
{
    static constexpr std::size_t kSize = 192;
    std::array<uint8_t, kSize> bytes{};
};
static_assert(sizeof(AnchorInformation) == AnchorInformation::kSize);

using DrawingCasesDef = uint32_t;
