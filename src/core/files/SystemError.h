#pragma once

// FormatSystemError: the text of a failed system call for logs and prompts:
// "<operation> failed: <the error's text>", or "<operation> failed; Unknown
// Error" for a code the C library has no text for. `out` may be null (the
// text is then only answered).

#include <string>

namespace orvia {

std::string FormatSystemError(const char* operation, int errorCode, std::string* out = nullptr);

} // namespace orvia
