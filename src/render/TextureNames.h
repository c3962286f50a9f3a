#pragma once

// Small rules about texture names and sizes shared by the texture pool and
// its users.

#include <QStringView>

// True when a texture name is "[clear]" (the surface shows no texture).
bool IsClearTextureName(QStringView name);

// The names of pool entries whose texture their owner fills (a movie's
// frames, uploaded by the movie manager) begin with this; the pool has no
// picture or file for them, and such a name is never a missing image.
inline constexpr char16_t kOwnerFilledTexturePrefix[] = u"<MOVIEFILE> ";
bool IsOwnerFilledTextureName(QStringView name);

// The power of two nearest to n with thresholds at 1.5 times each step: below
// 48 gives 32, below 96 gives 64, below 192 gives 128, and so on; from 1536
// it gives 2048. The result is then capped by `maximum` (a maximum below 1
// caps nothing).
int RoundToPowerOfTwo(int n, int maximum);
