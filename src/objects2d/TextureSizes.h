#pragma once

// Texture sizes of image objects. An image's pixels sit in the lower-left part
// of a texture whose sides are powers of two (unless the texture is
// exact-size or a rectangle); these rules pick the sides.
//
// Also in use here: PowerOfTwoSize (gl/TextureSize.h: each side rounded up to
// a power of two, at most 4096) and RoundToPowerOfTwo (render/TextureNames.h:
// the nearest power of two with thresholds at 1.5 steps).

#include "gl/TextureSize.h"
#include "render/TextureNames.h"

// 2 for n below 3; otherwise the smallest power of two, counted up from 2,
// that is not below n. Above 2^30 (no larger int power of two) it gives 2^30.
int NextPowerOfTwo(int n);
