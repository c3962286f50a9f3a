// Texture sizes of image objects: the power-of-two rules and the texture
// target an image draws with.

#include "objects2d/ImagePixels.h"
#include "objects2d/TextureSizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using orvia::ImagePixels;

TEST(TextureSizes, NextPowerOfTwo)
{
    const struct { int n, expected; } cases[] = {
        {-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {600, 1024}, {1024, 1024}, {1025, 2048},
        {(1 << 30) - 1, 1 << 30}, {1 << 30, 1 << 30}, {std::numeric_limits<int>::max(), 1 << 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextPowerOfTwo(c.n), c.expected) << c.n;
}

TEST(TextureSizes, ComputeTextureSize)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float w, h; bool exact; int texW, texH; } cases[] = {
        {1, 1, false, 1, 1},
        {600, 400, false, 1024, 512},
        {5000, 300, false, 4096, 512},
        {4097, 10, false, 4096, 16},
        {600.7f, 400.2f, true, 600, 400},
        {600.7f, 400.2f, false, 1024, 512},   // truncated first: 600 x 400
        {0, 0, false, 1, 1},
        {-3, 8, true, 0, 8},
        {nan, inf, true, 0, 0},
        {1e30f, 2, false, 4096, 2},
    };
    for (const auto& c : cases) {
        int texW = -1;
        int texH = -1;
        ImagePixels::ComputeTextureSize(&texW, &texH, c.w, c.h, c.exact);
        EXPECT_EQ(texW, c.texW) << c.w << " x " << c.h << (c.exact ? " exact" : "");
        EXPECT_EQ(texH, c.texH) << c.w << " x " << c.h << (c.exact ? " exact" : "");
    }
}

TEST(TextureSizes, TextureTarget)
{
    const struct { bool nonPow2, rect; uint32_t target; } cases[] = {
        {true, false, 0x0DE1}, {true, true, 0x0DE1}, {false, true, 0x84F5}, {false, false, 0x0DE1},
    };
    for (const auto& c : cases) {
        ImagePixels image;
        image.m_bNonPow2 = c.nonPow2;
        image.m_bRectTexture = c.rect;
        EXPECT_EQ(image.GetTextureTarget(), c.target) << c.nonPow2 << c.rect;
    }
}

} // namespace
