#pragma once

// Message names of remote commands: which texts may name a file that a
// command writes.

#include <string_view>

namespace orvia::vexlan {

// 1 to 8 decimal digits (a message number).
bool IsMessageNumber(std::string_view text);
// Only decimal digits, at least one.
bool IsWholeNumber(std::string_view text);
// One plain file name: not empty, not "." or "..", no path separator, drive
// colon or control character. A command may write only such a name inside
// the message folder.
bool IsPlainName(std::string_view text);

} // namespace orvia::vexlan
