#include "document/export/ExportPixels.h"

#include <algorithm>
#include <climits>

namespace orvia {

namespace {

constexpr int32_t kQualityForLevel6 = 60;
constexpr int32_t kQualityForLevel9 = 90;

} // namespace

void ApplyMatteAndShape(uint8_t* rgba, size_t count, bool shape, bool invertAlpha, bool matte)
{
    // One row of `count` pixels.
    for (size_t done = 0; done < count;) {
        const auto run = static_cast<int32_t>(std::min<size_t>(count - done, INT32_MAX));
        ConvertAlpha(rgba + done * 4, run, 1, shape, invertAlpha, matte);
        done += static_cast<size_t>(run);
    }
}

int PngCompressionLevel(int32_t quality)
{
    if (quality == kQualityForLevel6)
        return 6;
    if (quality == kQualityForLevel9)
        return 9;
    return 1;
}

} // namespace orvia
