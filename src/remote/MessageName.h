#pragma once

// Message names of remote commands: which texts may name a file that a
// command writes.

#include <cstdint>
#include <string_view>

namespace orvia::vexlan {

// Message files are numbered 0 to 99999999 ("%08d.orv").
inline constexpr int64_t kLargestMessageNumber = 99999999;

// 1 to 8 decimal digits (a message number).
bool IsMessageNumber(std::string_view text);
// Only decimal digits, at least one.
bool IsWholeNumber(std::string_view text);
// A decimal number, with or without a sign, that no message file can carry:
// below 0 or above kLargestMessageNumber.
bool IsNumberOutOfRange(std::string_view text);
// One plain file name: not empty, not "." or "..", no path separator, drive
// colon or control character. A command may write only such a name inside
// the message folder.
bool IsPlainName(std::string_view text);

} // namespace orvia::vexlan
