#include "objects2d/TextureSizes.h"

int NextPowerOfTwo(int n)
{
    constexpr int kLargest = 1 << 30;
    if (n < 3)
        return 2;
    if (n > kLargest)
        return kLargest;
    int power = 2;
    while (power < n)
        power *= 2;
    return power;
}
