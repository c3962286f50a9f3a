#pragma once

// The legacy machine's 8-colour palette as the export writes it: the
// system's palette entries in export order (export colour i is system
// entry kVnxExportOrder[i]), the built-in face and second colours of the
// legacy machine by system entry, and its built-in ramps.

#include "views/legacy/VnxMessage.h"

#include <array>
#include <cstdint>

namespace orvia::legacy {

struct VnxColourPair
{
    uint32_t face = 0;     // 0xRRGGBB
    uint32_t second = 0;   // 0xRRGGBB
};

inline constexpr std::array<int32_t, kVnxPaletteBlocks> kVnxExportOrder = {7, 5, 2, 3, 0, 4, 1, 6};

// The legacy machine's built-in colours by system palette entry.
VnxColourPair VnxBuiltInColour(int32_t systemEntry);

// The palette section of the export colours: block i holds colour i's
// face and second colour (alpha 255) and the ramp from the window's legacy
// palette (257 native words, null: the built-in ramps).
std::array<uint32_t, kVnxPaletteBlocks * kVnxPaletteBlockWords>
VnxPaletteSection(const std::array<VnxColourPair, kVnxPaletteBlocks>& colours, const uint32_t* legacyPalette);

// The export colour whose face colour is `rgb` (0xRRGGBB), in index order;
// none matching gives 7 (white) and sets *unmatched.
uint8_t VnxMatchColour(const std::array<VnxColourPair, kVnxPaletteBlocks>& colours, uint32_t rgb, bool* unmatched);

// Block i's face and second colour of a window's legacy palette.
VnxColourPair VnxLegacyPaletteColour(const uint32_t* legacyPalette, int32_t block);

} // namespace orvia::legacy
