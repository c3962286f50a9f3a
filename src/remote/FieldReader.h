#pragma once

// Readers of the backslash-separated fields that every command handler uses.
// A cursor is an index into the handler's text; readers never look past its
// end.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvia::vexlan {

// ExtractField: copies the characters up to the next backslash into `field`
// (the backslash is not consumed). Answers the length; -1 when the field
// reaches size - 1 characters before a backslash (too long); 0x4190 when the
// text ends before a backslash. `diagnostic` receives the reason on failure.
int32_t ExtractField(std::string& field, size_t size, std::string_view text, std::string* diagnostic = nullptr);

// ParseIntField: a decimal field (leading blanks and a sign allowed) with at
// least one digit, followed by a backslash: "12\" gives 12 and the cursor
// past the backslash. It is the command fields' one decimal reader: unlike a
// plain strtol it refuses a field without digits (rather than read 0), a
// field that ends without its backslash, and a value outside 32 bits
// (rather than clamp it). False leaves the cursor and the value alone.
bool ParseIntField(std::string_view text, size_t& cursor, int32_t& value);

} // namespace orvia::vexlan
