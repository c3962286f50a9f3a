#include "gl/TextureSize.h"

#include <algorithm>
#include <cstdint>

namespace {

int PowerOfTwoSide(int side, int divisor)
{
    int64_t power = 1;
    while (power < side)
        power *= 2;
    return static_cast<int>(std::min<int64_t>(power / divisor, kMaxTextureSide));
}

} // namespace

STextureSize PowerOfTwoSize(int width, int height, int divisor)
{
    if (width < 0 || height < 0 || divisor < 1)
        return {};
    return {PowerOfTwoSide(width, divisor), PowerOfTwoSide(height, divisor)};
}
