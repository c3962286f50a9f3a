#pragma once

// A still-store picture file (".vpb", docs/formats/vpb.md) as the still
// store's import and thumbnails read it: a 16-byte header ("OVPB", version
// 1, 3 or 4 channels, width and height 1 to 65535) and exactly width x
// height x channels bytes of pixels, rows bottom first. A file of any other
// form is refused with a reason and gives no pixels.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvia::stillstore {

// A picture's pixels: R, G, B, A bytes (255 where the file has no alpha),
// rows top first.
struct StillPicture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// The widest thumbnail the store keeps; narrower pictures keep their size.
inline constexpr int32_t kThumbnailWidth = 180;

bool ReadStillPicture(std::string_view bytes, StillPicture* picture, std::string* error);
// The picture as a PNG file at `path`, scaled to at most kThumbnailWidth
// wide with its aspect kept; false when it cannot be written.
bool WriteStillThumbnail(const StillPicture& picture, const std::string& path);
// The picture as a PNG file at `path`, at its own size.
bool WriteStillPng(const StillPicture& picture, const std::string& path);

} // namespace orvia::stillstore
