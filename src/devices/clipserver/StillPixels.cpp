#include "devices/clipserver/StillPixels.h"

#include <algorithm>

namespace orvia::clipserver {

namespace {

constexpr size_t kPixelBytes = 4;
constexpr uint32_t kFullByte = 255;

constexpr StillChannel kStillChannels[kStillChannelCount] = {
    {"Air Channel 1", "CA1"},     {"Air Channel 2", "CA2"},     {"Air Channel 3", "CA3"},
    {"File", nullptr},            {"Preview Channel 1", "CP1"}, {"Preview Channel 2", "CP2"},
    {"Preview Channel 3", "CP3"}, {"Virtual Channel 1", "V1"},  {"Virtual Channel 2", "V2"},
    {"Virtual Channel 3", "V3"},  {"Virtual Channel 4", "V4"},  {"Virtual Channel 5", "V5"},
};

// c x 255 / alpha + 0.5, taken to its integer part, at most 255.
uint8_t Unpremultiply(uint8_t colour, uint8_t alpha)
{
    if (alpha == 0)
        return colour;
    const uint32_t value = (2u * colour * kFullByte + alpha) / (2u * alpha);
    return static_cast<uint8_t>(std::min(value, kFullByte));
}

} // namespace

const StillChannel& StillChannelAt(int32_t index)
{
    if (index < 0 || index >= kStillChannelCount)
        return kStillChannels[kFileChannelIndex];
    return kStillChannels[index];
}

std::string StillChannelCode(int32_t index, const std::string& stillId)
{
    const char* code = StillChannelAt(index).code;
    return code ? std::string(code) : stillId;
}

std::vector<uint8_t> CaptureToServerStill(const uint8_t* rgba, int32_t width, int32_t height)
{
    const size_t rowBytes = static_cast<size_t>(width) * kPixelBytes;
    std::vector<uint8_t> still(rowBytes * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* from = rgba + rowBytes * static_cast<size_t>(height - 1 - row);
        uint8_t* to = still.data() + rowBytes * static_cast<size_t>(row);
        for (int32_t x = 0; x < width; ++x, from += kPixelBytes, to += kPixelBytes) {
            const uint8_t alpha = from[3];
            to[0] = Unpremultiply(from[2], alpha);
            to[1] = Unpremultiply(from[1], alpha);
            to[2] = Unpremultiply(from[0], alpha);
            to[3] = alpha;
        }
    }
    return still;
}

std::vector<uint8_t> ServerStillToRgba(const uint8_t* bgra, int32_t width, int32_t height)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> rgba(count * kPixelBytes);
    for (size_t i = 0; i < count; ++i) {
        rgba[i * kPixelBytes + 0] = bgra[i * kPixelBytes + 2];
        rgba[i * kPixelBytes + 1] = bgra[i * kPixelBytes + 1];
        rgba[i * kPixelBytes + 2] = bgra[i * kPixelBytes + 0];
        rgba[i * kPixelBytes + 3] = bgra[i * kPixelBytes + 3];
    }
    return rgba;
}

} // namespace orvia::clipserver
