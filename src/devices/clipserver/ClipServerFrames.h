#pragma once

// The clip server's messages on the wire (docs/formats/clip-server-protocol.md):
// a message is a count of fields and the fields, each a 32-bit little-endian
// length followed by that many bytes. Requests start with a command word,
// replies with "OK" or "ERR". Both sides use these functions; they depend on
// nothing but the standard library so that the simulated server builds them
// in too.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvia::clipserver {

// At most this many fields in one message.
inline constexpr uint32_t kMaxFields = 64;
// One field holds at most a still of 8192 x 8192 x 4 bytes.
inline constexpr uint32_t kMaxFieldBytes = 8192u * 8192u * 4u;
// The four bytes of a count or a length.
inline constexpr size_t kWordBytes = 4;

using Fields = std::vector<std::string>;

enum class FrameStatus
{
    Complete, // a whole message was read
    NeedMore, // the bytes end inside a message
    Bad,      // a count or a length above its limit, or no fields at all
};

// The bytes of one message.
std::vector<uint8_t> EncodeMessage(const Fields& fields);

// Reads one message from the start of `bytes`: on Complete, *fields holds it
// and *used how many bytes it took. Nothing is allocated for a field before
// its length was checked.
FrameStatus DecodeMessage(std::span<const uint8_t> bytes, Fields* fields, size_t* used);

// The reply words.
inline constexpr const char* kReplyOk = "OK";
inline constexpr const char* kReplyError = "ERR";

// A decimal field: false for an empty text, a sign without digits, any other
// character, or a value outside 32 bits.
bool ParseNumberField(const std::string& text, int32_t* value);

} // namespace orvia::clipserver
