#pragma once

// The texture size an image needs: per dimension the smallest power of two
// that is not below it (1 for 0 and 1), divided by the divisor, at most 4096.

struct STextureSize
{
    int width = 0;
    int height = 0;

    bool operator==(const STextureSize&) const = default;
};

// The largest texture side handed out.
inline constexpr int kMaxTextureSide = 4096;

// A negative width or height, or a divisor below 1, gives 0 x 0. Callers pass
// a divisor of 1.
STextureSize PowerOfTwoSize(int width, int height, int divisor);
