#pragma once

// Conversions of automation values that several proxies share.

#include "platform/dispatch/Variant.h"

#include <cstdint>

namespace orvia::automation {

// A frame count from an automation value at a whole frame rate: a 16- or
// 32-bit integer as it is (references followed), a text as a time
// "h:m:s:f" read from the right (a text without a number gives 0). False,
// with *frames unchanged, for any other kind.
bool VariantToFrames(int32_t* frames, const Variant& value, int32_t framesPerSecond);

} // namespace orvia::automation
