#include "render/TextureNames.h"

#include <algorithm>

bool IsClearTextureName(QStringView name)
{
    return name == u"[clear]";
}

bool IsOwnerFilledTextureName(QStringView name)
{
    return name.startsWith(QStringView(kOwnerFilledTexturePrefix));
}

int RoundToPowerOfTwo(int n, int maximum)
{
    int power = 32;
    while (power < 2048 && n >= power + power / 2)
        power *= 2;
    return maximum >= 1 ? std::min(power, maximum) : power;
}
