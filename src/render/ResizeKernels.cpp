#include "render/ResizeKernels.h"

#include <cstddef>

namespace {

// One output pixel of `Channels` channels by the general rule.
template <int Channels>
void AveragePixel(const uint32_t* accumulator, uint8_t* output, uint32_t p, uint32_t q, uint64_t divisor,
                  int sourceWidth)
{
    const uint32_t first = p >> 8;
    const uint32_t last = q >> 8;
    const uint32_t width = sourceWidth > 0 ? static_cast<uint32_t>(sourceWidth) : 0u;
    const uint64_t half = divisor >> 1;
    // Columns at W or beyond are left out, whole or in part: a span that
    // runs past the row's end never reads past the accumulator row.
    const uint32_t middleEnd = last < width ? last : width;
    for (int c = 0; c < Channels; ++c) {
        uint64_t sum = first < width ? uint64_t{accumulator[first * Channels + c]} * (256u - (p & 255u)) : 0u;
        for (uint32_t k = first + 1; k < middleEnd; ++k)
            sum += uint64_t{accumulator[k * Channels + c]} * 256u;
        if (last < width)
            sum += uint64_t{accumulator[last * Channels + c]} * (q & 255u);
        output[c] = divisor != 0 ? static_cast<uint8_t>((sum + half) / divisor) : 0u;
    }
}

// One output pixel of `Channels` channels by the whole-pixel rule.
template <int Channels>
void InterpolatePixel(const uint32_t* accumulator, uint8_t* output, uint32_t p, uint32_t q, int sourceWidth)
{
    const uint32_t first = p >> 8;
    const uint32_t last = q >> 8;
    const uint32_t width = sourceWidth > 0 ? static_cast<uint32_t>(sourceWidth) : 0u;
    const bool hasLast = last < width;
    for (int c = 0; c < Channels; ++c) {
        uint64_t sum = first < width ? uint64_t{accumulator[first * Channels + c]} * (256u - (p & 255u)) : 0u;
        if (hasLast)
            sum += uint64_t{accumulator[last * Channels + c]} * (q & 255u);
        output[c] = static_cast<uint8_t>((sum + 32768u) >> 16);
    }
}

template <int Channels>
void Columns(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span, uint64_t divisor,
             int sourceWidth)
{
    uint32_t position = 0;
    for (int i = 0; i < count; ++i, position += step, output += Channels) {
        const uint32_t p = position >> 8;
        AveragePixel<Channels>(accumulator, output, p, p + span, divisor, sourceWidth);
    }
}

template <int Channels>
void ColumnsUnit(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span,
                 int sourceWidth)
{
    uint32_t position = 0;
    for (int i = 0; i < count; ++i, position += step, output += Channels) {
        const uint32_t p = position >> 8;
        InterpolatePixel<Channels>(accumulator, output, p, p + span, sourceWidth);
    }
}

size_t Values(int width, int channels)
{
    return width > 0 && channels > 0 ? static_cast<size_t>(width) * static_cast<size_t>(channels) : 0;
}

} // namespace

void ResizeRowFirst(const uint8_t* source, uint32_t* accumulator, uint32_t weight, int width, int channels)
{
    const size_t n = Values(width, channels);
    for (size_t k = 0; k < n; ++k)
        accumulator[k] = weight * source[k];
}

void ResizeRowAdd(const uint8_t* source, uint32_t* accumulator, uint32_t weight, int width, int channels)
{
    const size_t n = Values(width, channels);
    for (size_t k = 0; k < n; ++k)
        accumulator[k] += weight * source[k];
}

void ResizeRowAddFull(const uint8_t* source, uint32_t* accumulator, int width, int channels)
{
    const size_t n = Values(width, channels);
    for (size_t k = 0; k < n; ++k)
        accumulator[k] += uint32_t{source[k]} << 8;
}

void ResizeColumns4(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span,
                    uint64_t divisor, int sourceWidth)
{
    Columns<4>(accumulator, output, count, step, span, divisor, sourceWidth);
}

void ResizeColumns3(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span,
                    uint64_t divisor, int sourceWidth)
{
    Columns<3>(accumulator, output, count, step, span, divisor, sourceWidth);
}

void ResizeColumns4Unit(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span,
                        int sourceWidth)
{
    ColumnsUnit<4>(accumulator, output, count, step, span, sourceWidth);
}

void ResizeColumns3Unit(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span,
                        int sourceWidth)
{
    ColumnsUnit<3>(accumulator, output, count, step, span, sourceWidth);
}
