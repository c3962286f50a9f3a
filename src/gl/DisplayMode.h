#pragma once

// SDisplayMode: what the GPU output knows of one mode of a computer display:
// colour depth, raster, refresh rate and how the display fits a picture of
// another size (the display's scaling mode).

#include <cstdint>

struct SDisplayMode
{
    // Scaling modes.
    static constexpr uint32_t kScalingDefault = 0;
    static constexpr uint32_t kScalingStretch = 1;
    static constexpr uint32_t kScalingCentre = 2;

    uint32_t bitsPerPixel = 0;
    uint32_t width = 0;      // pixels
    uint32_t height = 0;     // pixels
    uint32_t frequency = 0;  // display refresh, Hz
    uint32_t scaling = kScalingDefault;

    bool operator==(const SDisplayMode&) const = default;
};
