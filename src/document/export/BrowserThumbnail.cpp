#include "document/export/BrowserThumbnail.h"

#include <algorithm>
#include <array>

namespace orvia {

namespace {

constexpr int kThumbnailAlpha = 3;
constexpr uint32_t kThumbnailOpaque = 255;

// The sums of one thumbnail pixel: colour weighted by key, key, count.
struct ThumbnailSums
{
    std::array<uint64_t, 3> colour{};
    uint64_t alpha = 0;
    uint64_t count = 0;
};

} // namespace

ThumbnailSize BrowserThumbnailSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return {};
    const double scale = static_cast<double>(kBrowserThumbnailSide) / std::max(width, height);
    return {std::max(1, static_cast<int32_t>(width * scale)), std::max(1, static_cast<int32_t>(height * scale))};
}

Image ShrinkToBrowserThumbnail(const Image& picture)
{
    if (!picture.IsValid() || picture.IsEmpty())
        return {};
    if (std::max(picture.width, picture.height) <= kBrowserThumbnailSide)
        return picture;
    const ThumbnailSize size = BrowserThumbnailSize(picture.width, picture.height);
    Image thumbnail(size.width, size.height);
    for (int32_t ty = 0; ty < size.height; ++ty) {
        const int32_t top = static_cast<int32_t>(static_cast<int64_t>(ty) * picture.height / size.height);
        const int32_t bottom =
            std::max(top + 1, static_cast<int32_t>(static_cast<int64_t>(ty + 1) * picture.height / size.height));
        for (int32_t tx = 0; tx < size.width; ++tx) {
            const int32_t left = static_cast<int32_t>(static_cast<int64_t>(tx) * picture.width / size.width);
            const int32_t right =
                std::max(left + 1, static_cast<int32_t>(static_cast<int64_t>(tx + 1) * picture.width / size.width));
            ThumbnailSums sums;
            for (int32_t y = top; y < bottom; ++y) {
                for (int32_t x = left; x < right; ++x) {
                    const uint8_t* p = picture.Pixel(x, y);
                    for (int c = 0; c < kThumbnailAlpha; ++c)
                        sums.colour[static_cast<size_t>(c)] += static_cast<uint64_t>(p[c]) * p[kThumbnailAlpha];
                    sums.alpha += p[kThumbnailAlpha];
                    ++sums.count;
                }
            }
            uint8_t* out = thumbnail.Pixel(tx, ty);
            for (int c = 0; c < kThumbnailAlpha; ++c) {
                const uint64_t value = sums.alpha > 0 ? (sums.colour[static_cast<size_t>(c)] + sums.alpha / 2) / sums.alpha : 0;
                out[c] = static_cast<uint8_t>(std::min<uint64_t>(value, kThumbnailOpaque));
            }
            out[kThumbnailAlpha] = static_cast<uint8_t>((sums.alpha + sums.count / 2) / sums.count);
        }
    }
    return thumbnail;
}

} // namespace orvia
