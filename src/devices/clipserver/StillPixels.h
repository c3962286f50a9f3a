#pragma once

// The clip server's still pictures as the canvas makes and shows them, and
// its channel codes.
//
// A still on the server is width x height pixels of B, G, R, A bytes, rows
// top first, colour not premultiplied. The canvas capture gives R, G, B, A
// rows bottom first with the colour premultiplied by alpha.

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::clipserver {

// One entry of the destination and source list: its text and the code the
// server receives as the still's name (null for "File": the Still ID).
struct StillChannel
{
    const char* text;
    const char* code;
};

// The list in its fixed order: 3 is "File".
inline constexpr int32_t kStillChannelCount = 12;
inline constexpr int32_t kFileChannelIndex = 3;
const StillChannel& StillChannelAt(int32_t index);
// The code of entry `index`; `stillId` for "File" and any index outside the list.
std::string StillChannelCode(int32_t index, const std::string& stillId);

// The capture turned into a server still: rows turned over, each colour
// byte c divided by alpha (c x 255 / alpha + 0.5, at most 255; c itself
// with alpha 0), red and blue swapped. `rgba` holds width x height x 4 bytes.
std::vector<uint8_t> CaptureToServerStill(const uint8_t* rgba, int32_t width, int32_t height);

// A server still as R, G, B, A bytes, rows top first, colour as it is.
std::vector<uint8_t> ServerStillToRgba(const uint8_t* bgra, int32_t width, int32_t height);

} // namespace orvia::clipserver
