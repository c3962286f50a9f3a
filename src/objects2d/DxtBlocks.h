#pragma once

// Decoding of S3TC (DXT) blocks, after the published format: each block
// codes 4 x 4 pixels; the decoders write them as 16 RGBA pixels (64 bytes,
// R, G, B, A), rows of 4 from the block's top-left, pixel i of the block at
// out[4 * i].
//
// Colour part (8 bytes): two RGB 5:6:5 colours c0 and c1 (little-endian
// words; channels widened to 8 bits by repeating their top bits), then 16
// two-bit indices (pixel 0 in the lowest bits). Index 0 is c0, 1 is c1; with
// c0 > c1 (as words) or in DXT3 and DXT5 blocks, 2 is (2 c0 + c1) / 3 and 3
// is (c0 + 2 c1) / 3; in a DXT1 block with c0 <= c1, 2 is (c0 + c1) / 2 and
// 3 is transparent black. Divisions truncate, channel by channel.
//
// DXT3 (16 bytes): 16 four-bit alphas (pixel 0 in the low nibble of byte
// 0), widened as a * 17, then a colour part.
// DXT5 (16 bytes): two alphas a0 and a1, 16 three-bit indices (48 bits,
// little-endian, pixel 0 lowest), then a colour part. Index 0 is a0, 1 is a1;
// with a0 > a1, index i from 2 to 7 is ((8 - i) a0 + (i - 1) a1) / 7; else
// index i from 2 to 5 is ((6 - i) a0 + (i - 1) a1) / 5, 6 is 0 and 7 is 255.

#include <cstdint>

namespace orvia {

inline constexpr int kDxtBlockPixels = 16;
inline constexpr int kDxt1BlockBytes = 8;
inline constexpr int kDxt35BlockBytes = 16;

void DecodeDxt1Block(const uint8_t* block, uint8_t* out);
void DecodeDxt3Block(const uint8_t* block, uint8_t* out);
void DecodeDxt5Block(const uint8_t* block, uint8_t* out);

} // namespace orvia
