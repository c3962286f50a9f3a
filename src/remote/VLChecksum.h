#pragma once

// Checksums of the remote protocol.
//
// Incoming: the sum of the byte values from the command letter through the
// second backslash of the final "\\" pair, modulo 256 (on a Unicode
// connection the sum of the characters' low bytes); the sender may put it in
// hexadecimal right after that pair.
// Outgoing (replies, V replies, events, X commands): two lower-case
// hexadecimal digits of the sum of the text's bytes taken as signed bytes,
// the remainder of division by 256 keeping the sum's sign; for 7-bit text the
// two agree. A negative remainder prints as eight hexadecimal digits.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvia::vexlan {

// Sum of the bytes of `text` modulo 256 (the incoming rule).
uint32_t InboundChecksum(std::string_view text);
// The incoming rule on a Unicode connection: the sum of the low bytes of the
// UTF-16 characters, modulo 256.
uint32_t InboundChecksum(std::u16string_view text);

// The outgoing checksum's digits for `text`.
std::string OutboundChecksum(std::string_view text);

// Appends the outgoing checksum's digits to `text`.
void AppendChecksum(std::string& text);

} // namespace orvia::vexlan
