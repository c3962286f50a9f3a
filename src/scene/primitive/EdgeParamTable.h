#pragma once

// The 25 key-framed parameters of a 3D font edge (a border layer around the
// glyphs): four corner colours with alpha, blur deviation, strength, offset,
// scale and the enabled switch, by parameter index, with their track names
// and default values.

#include <QString>

#include <cstdint>

namespace orvia::edgeparam {

// Number of parameters of one edge.
constexpr int32_t kCount = 25;

// Indexes the automation layer addresses by name.
constexpr int32_t kColor1R = 0;  // "Color.TopLeft"; alpha at 3
constexpr int32_t kColor2R = 4;  // "Color.BottomLeft"; alpha at 7
constexpr int32_t kColor3R = 8;  // "Color.BottomRight"; alpha at 11
constexpr int32_t kColor4R = 12; // "Color.TopRight"; alpha at 15
constexpr int32_t kStdDev = 16;
constexpr int32_t kStrength = 17;
constexpr int32_t kOffsetX = 18;
constexpr int32_t kScaleX = 21;
constexpr int32_t kEnabled = 24;

// "ThreeDEdgeAttribute_Color1R" ... "ThreeDEdgeAttribute_Enabled"; empty
// outside 0..24.
QString GetEdgeParamName(int32_t index);
// The default of a parameter: alphas, strength and scales 1.0, deviation
// 5.0, Enabled 1.0 (enabled), every other 0.0; 0.0 outside 0..24.
double GetEdgeParamDefault(int32_t index);

} // namespace orvia::edgeparam
