#pragma once

// The performance panes' reading of a frame rate: the text a pane shows
// ("%.2ffps", or "-- -- --" without a reading) and its colour (COLORREF
// order, 0x00BBGGRR): green at or above 15 % over the nominal rate, red at
// or below 15 % under it, and between them a ramp from red through yellow
// to green (green rises over the lower half of the band, then red falls
// over the upper half).

#include <QString>

#include <cstdint>

namespace orvia::ui {

// A measured rate at or below this is no reading.
inline constexpr float kNoFrameRate = -1000.0f;

QString FrameRateText(float measured);
int32_t FrameRateColour(float nominal, float measured);

} // namespace orvia::ui
