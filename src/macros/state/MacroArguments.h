#pragma once

// The argument conversions of the macro objects' members: an omitted
// optional argument, and a VARIANT as a 32-bit integer.

#include <cstdint>

namespace orvia {
class Variant;
}

namespace orvia::macros {

// True when the argument, followed through references, is empty or the
// omitted-argument value (DISP_E_PARAMNOTFOUND), or a reference leads
// nowhere.
bool IsVariantMissing(const Variant& value);
// The argument as a 32-bit integer; one that does not convert raises the
// script error "Unable to convert to integer" with the low word of the
// conversion's code.
int32_t VariantToMacroInt(const Variant& value);

} // namespace orvia::macros
