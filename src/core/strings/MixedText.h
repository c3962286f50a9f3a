#pragma once

// Text made of narrow runs with wide runs inside, as legacy text fields
// carry it: the text starts narrow, one byte a character (Latin-1); the
// bytes 0x04 0x00 switch to a wide run of 16-bit little-endian units, one
// a character; the unit 0x0004 switches back. The text ends at a zero byte
// of a narrow run or a zero unit of a wide run.
//
// Every reader reads at most kMixedTextMaxBytes and never past the bytes it
// is given: a text without its terminator ends where the bytes end (an odd
// last byte of a wide run is dropped).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace orvia {

inline constexpr size_t kMixedTextMaxBytes = 4096;

// The bytes before the terminator (an upper bound of the characters).
size_t MixedTextLength(std::span<const uint8_t> bytes);
// The same, stopping at the first backslash of a narrow run (the end of a
// remote field).
size_t MixedFieldLength(std::span<const uint8_t> bytes);
// The text's characters.
std::u16string MixedTextToWide(std::span<const uint8_t> bytes);

} // namespace orvia
