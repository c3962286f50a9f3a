#include "text/window/LegacyGlyphSelection.h"

namespace {
constexpr uint32_t kFirstUnflaggedCode = 0xC0;
constexpr uint8_t kBitmapMark = 0xAA;
constexpr uint8_t kBitmapBits = 0x42;
} // namespace

int32_t LegacyGlyphSelection::NormaliseIndex(int32_t index)
{
    return index > 255 ? (index & 0xFF) : index;
}

LegacyGlyphSelection LegacyGlyphSelection::Select(const orvia::ILegacyFontTable* table, int32_t index, uint32_t code,
                                                  const uint32_t* palette)
{
    LegacyGlyphSelection none;
    if (!table)
        return none;
    index = NormaliseIndex(index);
    if (!orvia::ILegacyFontTable::IsValidFontIndex(index))
        return none;
    const orvia::ILegacyFontTable::BitmapFont* font = table->GetBitmapFont(index);
    if (!font || !font->dib || code >= kFirstUnflaggedCode)
        return none;
    const uint8_t flags = font->charFlags[code];
    if (flags != kBitmapMark && (flags & kBitmapBits) == 0)
        return none;
    return LegacyGlyphSelection{font->dib, index, 1, palette};
}
