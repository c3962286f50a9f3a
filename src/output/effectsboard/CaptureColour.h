#pragma once

// The colour conversion of a captured HD picture of the second board model,
// which hands its video input over as YCbCr in the bytes (Cb, Y, Cr, A):
// each pixel becomes (B, G, R, A) in place, studio range to full range.

#include <cstddef>
#include <cstdint>

namespace orvia {

// Converts `pixels` 4-byte pixels at `data` in place; the fourth byte stays.
void ConvertCapturedYCbCrToBgr(uint8_t* data, size_t pixels);

} // namespace orvia
