#pragma once

// LegacyGlyphSelection: which legacy bitmap glyph, if any, a character of a
// window with legacy bitmap fonts is drawn from. A font index above 255 keeps
// its low byte (old records flag indexes with 256); only the 16 legacy slots
// have bitmaps, and only codes below 0xC0 whose flag byte is 0xAA or has one
// of the bits 0x42 come from the bitmap.

#include "text/ports/LegacyFontTable.h"

#include <cstdint>

struct LegacyGlyphSelection
{
    const void* dib = nullptr;
    int32_t fontIndex = 0;
    int32_t used = 0;   // 1 when the bitmap draws the glyph
    const uint32_t* palette = nullptr;

    // The index a stored font index stands for (its low byte above 255).
    static int32_t NormaliseIndex(int32_t index);
    // The selection for a character code in font `index` of the table; all
    // zero when the bitmap does not draw it.
    static LegacyGlyphSelection Select(const orvia::ILegacyFontTable* table, int32_t index, uint32_t code,
                                       const uint32_t* palette);
};
