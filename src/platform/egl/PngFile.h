#pragma once

// PNG stills: RGBA8 images to and from PNG files (libpng's simplified API,
// which keeps libpng's error jumps inside libpng).
//
// Files are written whole or not at all: into a temporary file in the target's
// folder, synced, then renamed over the target. Reading accepts any PNG
// (palette, grey, 16-bit, interlaced) and converts it to RGBA8; corrupt,
// truncated or oversized files are refused with an error text.

#include "platform/egl/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvia {

// Largest picture ReadPng and DecodePng accept (pixels), so that a forged
// header cannot make us allocate without limit: 16384 x 16384.
inline constexpr int64_t kMaxPngPixels = int64_t{16384} * 16384;

// The image as PNG bytes.
bool EncodePng(const Image& image, std::vector<uint8_t>* bytes, std::string* error = nullptr);
// PNG bytes as an image; nullopt with the reason in *error.
std::optional<Image> DecodePng(const uint8_t* data, size_t size, std::string* error = nullptr);

// Writes the image to `path`, replacing any file there.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);
// Reads the PNG file at `path`; nullopt with the reason in *error.
std::optional<Image> ReadPng(const std::string& path, std::string* error = nullptr);

} // namespace orvia
