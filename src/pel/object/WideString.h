#pragma once

// The pel library keeps text as 16-bit strings.

#include <string>

namespace orvia::pel {

using WString = std::u16string;
using WChar = char16_t;

} // namespace orvia::pel
