#include "platform/egl/ImageCompare.h"

#include "platform/egl/PngFile.h"

#include <algorithm>
#include <cstdlib>

namespace orvia {

namespace {

// The pixel of the difference picture where the images agree: the expected
// pixel's brightness, dimmed to a quarter, in grey.
void MarkSame(const uint8_t* expected, uint8_t* out)
{
    const int luma = (expected[0] * 77 + expected[1] * 150 + expected[2] * 29) >> 8;
    const auto grey = static_cast<uint8_t>(luma / 4);
    out[0] = out[1] = out[2] = grey;
    out[3] = 255;
}

void MarkDifferent(uint8_t* out)
{
    out[0] = 255;
    out[1] = 0;
    out[2] = 0;
    out[3] = 255;
}

} // namespace

ImageDifference CompareImages(const Image& actual, const Image& expected, int tolerancePerChannel,
                              Image* diffImage)
{
    ImageDifference result;
    if (diffImage) {
        *diffImage = Image();
    }
    if (actual.IsEmpty() && expected.IsEmpty()) {
        return result;
    }
    if (!actual.IsValid() || !expected.IsValid() || actual.width != expected.width
        || actual.height != expected.height) {
        result.sizeMismatch = true;
        return result;
    }
    Image diff(actual.width, actual.height);
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.Pixel(x, y);
            const uint8_t* e = expected.Pixel(x, y);
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                worst = std::max(worst, std::abs(int{a[c]} - int{e[c]}));
            }
            result.maxChannelDifference = std::max(result.maxChannelDifference, worst);
            if (worst > tolerancePerChannel) {
                ++result.differingPixels;
                MarkDifferent(diff.Pixel(x, y));
            } else {
                MarkSame(e, diff.Pixel(x, y));
            }
        }
    }
    if (diffImage && !result.Matches()) {
        *diffImage = std::move(diff);
    }
    return result;
}

std::optional<ImageDifference> CompareImageWithPng(const Image& actual, const std::string& referencePath,
                                                   int tolerancePerChannel, const std::string& diffPath,
                                                   std::string* error)
{
    std::optional<Image> reference = ReadPng(referencePath, error);
    if (!reference) {
        return std::nullopt;
    }
    Image diff;
    const ImageDifference result = CompareImages(actual, *reference, tolerancePerChannel, &diff);
    if (!result.Matches() && !diffPath.empty() && !diff.IsEmpty()) {
        WritePng(diffPath, diff, nullptr);
    }
    return result;
}

} // namespace orvia
