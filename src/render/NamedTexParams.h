#pragma once

// NamedTexParams: a texture name with its sampling parameters and one number
// the maker chooses (a surface or layer tag).

#include "render/TexParams.h"

#include <QString>

#include <cstdint>

struct NamedTexParams
{
    explicit NamedTexParams(int32_t tag = 0) : nTag(tag) {}

    QString strName;
    TexParams params;   // the defaults (TexParams::Reset)
    int32_t nTag = 0;
};
