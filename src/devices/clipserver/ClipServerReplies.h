#pragma once

// The clip server's replies read into values: each reader takes the fields
// of an "OK" reply and answers false, leaving its outputs alone, when the
// reply has the wrong number of fields, a number that is not one, or a size
// or a picture outside the limits (docs/formats/clip-server-protocol.md).

#include "devices/clipserver/ClipServerFrames.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvia::clipserver {

// A still's information record: 24 texts. The still ID is the second, the
// description the sixteenth, the eight fields the seventeenth on.
struct StillInfo
{
    static constexpr size_t kTexts = 24;
    static constexpr size_t kStillId = 1;
    static constexpr size_t kDescription = 15;
    static constexpr size_t kFirstField = 16;
    static constexpr size_t kFieldCount = 8;
    std::array<std::string, kTexts> texts;
};

struct ServerGreeting
{
    std::string version;
    std::string deviceType;
    int32_t channels = 0;
};

// The largest side of a still.
inline constexpr int32_t kLargestStillSide = 8192;

bool ReadGreeting(const Fields& reply, ServerGreeting* greeting);
bool ReadStillSize(const Fields& reply, int32_t* width, int32_t* height);
bool ReadStillInfo(const Fields& reply, StillInfo* info);
// *pixels points into `reply` (width x height x 4 bytes).
bool ReadStillPicture(const Fields& reply, int32_t* width, int32_t* height, const std::string** pixels);
bool ReadNumberReply(const Fields& reply, int32_t* value);

} // namespace orvia::clipserver
