#include "document/export/ExportPixels.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace orvia {

namespace {

constexpr int32_t kQualityForLevel6 = 60;
constexpr int32_t kQualityForLevel9 = 90;

std::unique_ptr<ExportAlphaTables> MakeExportAlphaTables()
{
    auto tables = std::make_unique<ExportAlphaTables>();
    for (int a = 0; a < 256; ++a) {
        tables->inverse[a] = static_cast<uint8_t>(255 - a);
        for (int c = 0; c < 256; ++c) {
            if (a == 0) {
                tables->unshape[c][a] = c > 0 ? 255 : 0;
                continue;
            }
            const int value = static_cast<int>(c * 255.0 / a + 0.5);
            tables->unshape[c][a] = static_cast<uint8_t>(std::min(255, value));
        }
    }
    return tables;
}

} // namespace

const ExportAlphaTables& BuildAlphaTables()
{
    static const std::unique_ptr<ExportAlphaTables> tables = MakeExportAlphaTables();
    return *tables;
}

void ApplyMatteAndShape(uint8_t* rgba, size_t count, bool shape, bool invertAlpha, bool matte)
{
    if (!shape && !invertAlpha && !matte)
        return;
    const ExportAlphaTables& tables = BuildAlphaTables();
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        if (shape) {
            const uint8_t a = rgba[3];
            rgba[0] = tables.unshape[rgba[0]][a];
            rgba[1] = tables.unshape[rgba[1]][a];
            rgba[2] = tables.unshape[rgba[2]][a];
        }
        if (invertAlpha)
            rgba[3] = tables.inverse[rgba[3]];
        if (matte)
            rgba[0] = rgba[1] = rgba[2] = rgba[3];
    }
}

void InterleaveFields(const uint8_t* from, uint8_t* into, int32_t rows, size_t stride)
{
    for (int32_t row = 0; row < rows; row += 2)
        std::memcpy(into + static_cast<size_t>(row) * stride, from + static_cast<size_t>(row) * stride, stride);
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
