#include "render/ResizePixels.h"

#include "render/ResizeKernels.h"

#include <cstddef>
#include <memory>
#include <new>

namespace {

// Step (16.16) and span (8.8) of one direction.
struct Axis
{
    uint32_t step = 0;
    uint32_t span = 0;
};

Axis MakeAxis(int source, int destination)
{
    Axis axis;
    axis.step = static_cast<uint32_t>((uint64_t{static_cast<uint32_t>(source)} << 16) /
                                      static_cast<uint32_t>(destination));
    axis.span = axis.step >> 8;
    if (axis.span < 256) {
        axis.step -= (65536u - axis.step) / static_cast<uint32_t>(destination - 1);
        axis.span = 256;
    }
    return axis;
}

const uint8_t* Row(const uint8_t* pixels, int y, int stride)
{
    return pixels + static_cast<ptrdiff_t>(y) * stride;
}

// Sums the source rows that the output row [p, q) covers (8.8 positions).
void AccumulateRows(const uint8_t* source, int sourceWidth, int sourceHeight, int sourceStride, int channels,
                    uint32_t p, uint32_t q, uint32_t* accumulator)
{
    const int first = static_cast<int>(p >> 8);
    const int last = static_cast<int>(q >> 8);
    ResizeRowFirst(Row(source, first, sourceStride), accumulator, 256u - (p & 255u), sourceWidth, channels);
    for (int y = first + 1; y < last && y < sourceHeight; ++y)
        ResizeRowAddFull(Row(source, y, sourceStride), accumulator, sourceWidth, channels);
    if ((q & 255u) != 0 && last < sourceHeight)
        ResizeRowAdd(Row(source, last, sourceStride), accumulator, q & 255u, sourceWidth, channels);
}

// Blends the two source rows around position p into the accumulator.
void InterpolateRows(const uint8_t* source, int sourceWidth, int sourceHeight, int sourceStride, int channels,
                     uint32_t p, uint32_t* accumulator)
{
    const int first = static_cast<int>(p >> 8);
    const uint32_t fraction = p & 255u;
    ResizeRowFirst(Row(source, first, sourceStride), accumulator, 256u - fraction, sourceWidth, channels);
    if (fraction != 0 && first + 1 < sourceHeight)
        ResizeRowAdd(Row(source, first + 1, sourceStride), accumulator, fraction, sourceWidth, channels);
}

void WriteRow(const uint32_t* accumulator, uint8_t* output, int count, const Axis& horizontal, uint64_t divisor,
              int sourceWidth, int channels)
{
    if (divisor == 65536) {
        if (channels == 4)
            ResizeColumns4Unit(accumulator, output, count, horizontal.step, horizontal.span, sourceWidth);
        else
            ResizeColumns3Unit(accumulator, output, count, horizontal.step, horizontal.span, sourceWidth);
    } else if (channels == 4) {
        ResizeColumns4(accumulator, output, count, horizontal.step, horizontal.span, divisor, sourceWidth);
    } else {
        ResizeColumns3(accumulator, output, count, horizontal.step, horizontal.span, divisor, sourceWidth);
    }
}

} // namespace

uint32_t ResizePixels(uint8_t* destination, int destinationWidth, int destinationHeight, int destinationStride,
                      const uint8_t* source, int sourceWidth, int sourceHeight, int sourceStride, int channels)
{
    if (!destination || !source || destinationWidth < 2 || destinationHeight < 2 || sourceWidth < 2 ||
        sourceHeight < 2 || (channels != 3 && channels != 4) || sourceWidth > 65535 || sourceHeight > 65535)
        return kResizeTooSmall;

    const Axis horizontal = MakeAxis(sourceWidth, destinationWidth);
    const Axis vertical = MakeAxis(sourceHeight, destinationHeight);
    const uint64_t divisor = uint64_t{horizontal.span} * vertical.span;

    const size_t values = static_cast<size_t>(sourceWidth) * static_cast<size_t>(channels);
    std::unique_ptr<uint32_t[]> accumulator(new (std::nothrow) uint32_t[values]);
    if (!accumulator)
        return kResizeOutOfMemory;

    uint32_t position = 0;
    for (int y = 0; y < destinationHeight; ++y, position += vertical.step) {
        const uint32_t p = position >> 8;
        if (vertical.span == 256)
            InterpolateRows(source, sourceWidth, sourceHeight, sourceStride, channels, p, accumulator.get());
        else
            AccumulateRows(source, sourceWidth, sourceHeight, sourceStride, channels, p, p + vertical.span,
                           accumulator.get());
        uint8_t* output = destination + static_cast<ptrdiff_t>(y) * destinationStride;
        WriteRow(accumulator.get(), output, destinationWidth, horizontal, divisor, sourceWidth, channels);
    }
    return kResizeOk;
}

int ResizePixelsRect(uint8_t* destination, int destinationWidth, int destinationHeight, const uint8_t* source,
                     int sourceWidth, int sourceHeight, int bytesPerPixel)
{
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        return static_cast<int>(kResizeTooSmall);
    const uint32_t result = ResizePixels(destination, destinationWidth, destinationHeight,
                                         destinationWidth * bytesPerPixel, source, sourceWidth, sourceHeight,
                                         sourceWidth * bytesPerPixel, bytesPerPixel);
    return static_cast<int>(result);
}
