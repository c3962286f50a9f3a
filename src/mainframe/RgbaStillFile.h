#pragma once

// The RGBA still file the legacy character generator Varanox! takes as an
// RGB message: a 168-byte header of big-endian numbers, then the pixels
// from the top row down, each pixel as the bytes green, red, alpha, blue
// (docs/formats/legacy-message.md, "RGBA still file").
//
// RgbaStillRaster: the raster a canvas is rendered at for such a still:
// 706 x 576 for a canvas of the 576-line standard, else 711 x 480, both at
// 29.97 frames per second with square pixels.
// WriteRgbaStillFile: writes the still of `pixels` (height rows of width
// R, G, B, A pixels, bottom row first, as read back from the renderer).
// False when the file cannot be created or a write fails: a partly written
// still is never reported as written.

#include "gl/CS.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

constexpr size_t kRgbaStillHeaderSize = 168;

CS RgbaStillRaster(const CS& canvasStandard);

// The header of a still of that raster and name.
std::vector<uint8_t> RgbaStillHeader(const QString& name, int32_t width, int32_t height);

bool WriteRgbaStillFile(const QString& path, const QString& name, const std::vector<uint8_t>& pixels,
                        const CS& raster, QString* error = nullptr);

} // namespace orvia
