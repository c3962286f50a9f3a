#include "objects2d/DxtBlocks.h"

namespace orvia {

namespace {

uint16_t Word(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// An RGB 5:6:5 colour widened to 8-bit channels.
void Widen565(uint16_t colour, int* rgb)
{
    const int r = colour >> 11;
    const int g = (colour >> 5) & 0x3F;
    const int b = colour & 0x1F;
    rgb[0] = r << 3 | r >> 2;
    rgb[1] = g << 2 | g >> 4;
    rgb[2] = b << 3 | b >> 2;
}

// The colour part: RGB of all 16 pixels, and alpha 255 (or 0 for index 3 in
// the three-colour mode, which only DXT1 allows).
void DecodeColours(const uint8_t* part, uint8_t* out, bool allowThreeColour)
{
    const uint16_t c0 = Word(part);
    const uint16_t c1 = Word(part + 2);
    int palette[4][4];
    Widen565(c0, palette[0]);
    Widen565(c1, palette[1]);
    palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = 255;
    const bool fourColours = c0 > c1 || !allowThreeColour;
    for (int ch = 0; ch < 3; ++ch) {
        const int a = palette[0][ch];
        const int b = palette[1][ch];
        if (fourColours) {
            palette[2][ch] = (2 * a + b) / 3;
            palette[3][ch] = (a + 2 * b) / 3;
        } else {
            palette[2][ch] = (a + b) / 2;
            palette[3][ch] = 0;
        }
    }
    if (!fourColours)
        palette[3][3] = 0;

    uint32_t indices = uint32_t{part[4]} | uint32_t{part[5]} << 8 | uint32_t{part[6]} << 16 | uint32_t{part[7]} << 24;
    for (int i = 0; i < kDxtBlockPixels; ++i, indices >>= 2, out += 4) {
        const int* colour = palette[indices & 3];
        out[0] = static_cast<uint8_t>(colour[0]);
        out[1] = static_cast<uint8_t>(colour[1]);
        out[2] = static_cast<uint8_t>(colour[2]);
        out[3] = static_cast<uint8_t>(colour[3]);
    }
}

} // namespace

void DecodeDxt1Block(const uint8_t* block, uint8_t* out)
{
    DecodeColours(block, out, true);
}

void DecodeDxt3Block(const uint8_t* block, uint8_t* out)
{
    DecodeColours(block + 8, out, false);
    for (int i = 0; i < kDxtBlockPixels; ++i) {
        const int nibble = (block[i / 2] >> (4 * (i & 1))) & 0xF;
        out[4 * i + 3] = static_cast<uint8_t>(nibble * 17);
    }
}

void DecodeDxt5Block(const uint8_t* block, uint8_t* out)
{
    DecodeColours(block + 8, out, false);
    const int a0 = block[0];
    const int a1 = block[1];
    int alphas[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
    if (a0 > a1) {
        for (int i = 2; i < 8; ++i)
            alphas[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    } else {
        for (int i = 2; i < 6; ++i)
            alphas[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
    }
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= uint64_t{block[2 + i]} << (8 * i);
    for (int i = 0; i < kDxtBlockPixels; ++i, indices >>= 3)
        out[4 * i + 3] = static_cast<uint8_t>(alphas[indices & 7]);
}

} // namespace orvia
