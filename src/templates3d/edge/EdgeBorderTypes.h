#pragma once

// The values of the 3D edge and border effect that its record, its keys and
// its panel share: the size and taps tables, the attribute indices of its
// block, the change codes a panel control applies, the key groups and the
// parameter record a panel snapshot (and an old file's per-frame record)
// has.

#include <array>
#include <cstdint>

namespace orvia::edge {

inline constexpr int32_t kEffectKind = 11;
inline constexpr const char* kEffectName = "3DEdge - Border";
inline constexpr int32_t kAttributeCount = 25;
inline constexpr int32_t kFirstBlockId = 20000;
inline constexpr uint32_t kRecordVersion = 7;
inline constexpr uint32_t kOldestVersion = 1;

// Attribute indices inside the block.
inline constexpr int32_t kColourIndex = 0;     // 0-15: corner k's R, G, B, A at 4k..4k+3
inline constexpr int32_t kSoftnessIndex = 16;
inline constexpr int32_t kStrengthIndex = 17;
inline constexpr int32_t kOffsetIndex = 18;    // 18-20
inline constexpr int32_t kScaleIndex = 21;     // 21-23
inline constexpr int32_t kEnabledIndex = 24;

// Change codes (the bits a panel control applies).
inline constexpr uint32_t kChangeSteps = 0x1;
inline constexpr uint32_t kChangeStrength = 0x2;
inline constexpr uint32_t kChangeSoftness = 0x4;
inline constexpr uint32_t kChangeFixObtuse = 0x8;
inline constexpr uint32_t kChangeThreshold = 0x10;
inline constexpr uint32_t kChangeOffsetX = 0x20;
inline constexpr uint32_t kChangeOffsetY = 0x40;
inline constexpr uint32_t kChangeOffsetZ = 0x80;
inline constexpr uint32_t kChangeImage = 0x100;
inline constexpr uint32_t kChangeTaps = 0x800;
inline constexpr uint32_t kChangeScaleX = 0x1000;
inline constexpr uint32_t kChangeScaleY = 0x2000;
inline constexpr uint32_t kChangeScaleZ = 0x4000;
inline constexpr uint32_t kChangeBlendAlpha = 0x8000;
inline constexpr uint32_t kChangeSize = 0x10000;
inline constexpr uint32_t kChangeColour = 0x20000;
inline constexpr uint32_t kChangeEnabled = 0x40000;
inline constexpr uint32_t kChangeOutside = 0x80000;
inline constexpr uint32_t kChangeApplyTexture = 0x100000;
// A change with any of these bits writes no keys.
inline constexpr uint32_t kUnkeyableChanges = kChangeSteps | kChangeFixObtuse | kChangeThreshold | kChangeImage
                                              | kChangeTaps | kChangeBlendAlpha | kChangeSize | kChangeOutside
                                              | kChangeApplyTexture;
// The changes that reach the template's glyph rings whatever the frame.
inline constexpr uint32_t kRingChanges = kChangeSteps | kChangeFixObtuse | kChangeThreshold;

inline constexpr bool IsKeyableChange(uint32_t code)
{
    return (code & kUnkeyableChanges) == 0;
}

// Key groups.
enum KeyGroup : int32_t
{
    kAllGroups = 0,
    kColourGroup = 1,
    kStrengthGroup = 2,
    kOffsetXGroup = 3,
    kOffsetYGroup = 4,
    kOffsetZGroup = 5,
    kSoftnessGroup = 6,
    kScaleXGroup = 7,
    kScaleYGroup = 8,
    kScaleZGroup = 9,
    kEnabledGroup = 10,
    kNoGroup = 11,
};

// Render-target sizes by size index (square).
inline constexpr std::array<int32_t, 5> kTargetSizes = {256, 384, 512, 768, 1024};
inline constexpr int32_t kDefaultSizeIndex = 1;

inline constexpr int32_t TargetSizeOf(int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(kTargetSizes.size()) ? kTargetSizes[index]
                                                                            : kTargetSizes[kDefaultSizeIndex];
}

// Taps by list position (0, 1, 2: 3, 5, 7; anything else 5), and back
// (-1 for a count the list does not have).
inline constexpr int32_t TapsOfPosition(int32_t position)
{
    return position == 0 ? 3 : position == 2 ? 7 : 5;
}
inline constexpr int32_t PositionOfTaps(int32_t taps)
{
    return taps == 3 ? 0 : taps == 5 ? 1 : taps == 7 ? 2 : -1;
}

// Threshold kept within this range; below the obtuse-angle fix is off.
inline constexpr float kMinThreshold = 1.0f;
inline constexpr float kMaxThreshold = 20.0f;
// The stored Strength field carries the Threshold with this shift while
// the obtuse-angle fix is on.
inline constexpr float kThresholdBias = 3000.0f;
inline constexpr float kThresholdBase = 1.4142135f;
// Softness below this divides the blur kernel by (nearly) nothing.
inline constexpr float kMinSoftness = 0.25f;

// A value of a parameter record at or below this is not given.
inline constexpr float kNotGiven = -999.0f;

// The parameters of one frame: a panel's snapshot, or the per-frame record
// of a file older than version 6.
struct EdgeParamRecord
{
    std::array<float, 4> red{0, 0, 0, 0};
    std::array<float, 4> green{0, 0, 0, 0};
    std::array<float, 4> blue{0, 0, 0, 0};
    std::array<float, 4> alpha{1, 1, 1, 1};
    float softness = 5.0f;
    int32_t frame = 0;
    float strength = 1.0f;
    std::array<float, 3> offset{0, 0, 0};
    std::array<float, 3> scale{1, 1, 1};
    uint8_t enabled = 1;
};

// One corner colour as a panel keeps it: packed 24-bit RGB (red in the low
// byte) and an alpha 0 to 255.
struct CornerColour
{
    uint32_t packed = 0;
    int32_t alpha = 255;
    bool operator==(const CornerColour&) const = default;
};

inline constexpr double kByteScale = 0.00392156862745098; // 1 / 255

} // namespace orvia::edge
