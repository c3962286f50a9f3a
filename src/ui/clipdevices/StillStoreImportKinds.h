#pragma once

// The image kinds a still-store listing is filtered by, as the import
// dialog's "Image T&ype" offers them (the first is the default).

#include <cstdint>

struct StillStoreImageKind
{
    const char* text;
    int32_t kind; // 0 cutouts, 1 stencils, 2 pictures
};

inline constexpr StillStoreImageKind kStillStoreImageKinds[] = {
    {"Still Store Pictures", 2},
    {"Still Store Cutouts", 0},
    {"Still Store Stencils", 1},
};
