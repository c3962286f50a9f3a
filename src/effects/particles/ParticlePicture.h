#pragma once

// The pictures a particle system draws its particles with, 256 x 256
// pixels of four bytes, rows in the order they are uploaded:
// - the procedural soft dot: white, alpha falling from the centre and 0
//   from a distance of 116 pixels outwards (red, green, blue, alpha);
// - the built-in picture (image resource 443, an uncompressed 32-bit TARGA
//   image of 506 x 480) and image files, scaled to 256 x 256 (blue,
//   green, red, alpha).

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::effects {

inline constexpr int32_t kParticlePictureSize = 256;
// The distance from the centre at which the dot's alpha reaches 0.
inline constexpr int32_t kParticleDotRadius = 116;

std::vector<uint8_t> MakeParticleDot();
// The built-in picture, or an image file; false when it cannot be read.
bool ReadParticlePicture(const QString& source, bool builtIn, std::vector<uint8_t>* bgra);
// The pixels of an uncompressed 32-bit TARGA image (blue, green, red,
// alpha, bottom row first); false for anything else or a short file.
bool DecodeTarga32(const uint8_t* data, size_t size, std::vector<uint8_t>* bgra, int32_t* width,
                   int32_t* height);

} // namespace orvia::effects
