#include "views/legacy/VnxPalette.h"

namespace {

constexpr uint32_t kVnxOpaque = 0xFF000000u;
constexpr int32_t kVnxRampEntries = 29;
constexpr int32_t kVnxRampStep = 8;

struct VnxRamp
{
    int32_t r, g, b;      // the first entry
    int32_t dr, dg, db;   // the change per entry
};

constexpr VnxRamp kVnxRamps[orvia::legacy::kVnxPaletteBlocks] = {
    {8, 8, 8, kVnxRampStep, kVnxRampStep, kVnxRampStep},
    {8, 255, 0, kVnxRampStep, 0, 0},
    {255, 0, 8, 0, 0, kVnxRampStep},
    {255, 255, 8, 0, 0, kVnxRampStep},
    {0, 8, 255, 0, kVnxRampStep, 0},
    {8, 255, 255, kVnxRampStep, 0, 0},
    {255, 8, 255, 0, kVnxRampStep, 0},
    {248, 248, 248, -kVnxRampStep, -kVnxRampStep, -kVnxRampStep},
};

constexpr orvia::legacy::VnxColourPair kVnxBuiltIn[orvia::legacy::kVnxPaletteBlocks] = {
    {0x0000BF, 0x000080}, {0xBF00BF, 0x800080}, {0xBF0000, 0x800000}, {0xBFBF00, 0x808000},
    {0x00BFBF, 0x008080}, {0x00BF00, 0x008000}, {0xD9D9D9, 0x808080}, {0x000000, 0x808080},  // colours, not a command id
};

uint32_t VnxRampColour(const VnxRamp& ramp, int32_t entry)
{
    const auto r = static_cast<uint32_t>(ramp.r + ramp.dr * entry);
    const auto g = static_cast<uint32_t>(ramp.g + ramp.dg * entry);
    const auto b = static_cast<uint32_t>(ramp.b + ramp.db * entry);
    return orvia::legacy::VnxNativeColour(kVnxOpaque | (r << 16) | (g << 8) | b);
}

} // namespace

namespace orvia::legacy {

VnxColourPair VnxBuiltInColour(int32_t systemEntry)
{
    return systemEntry >= 0 && systemEntry < kVnxPaletteBlocks ? kVnxBuiltIn[systemEntry] : VnxColourPair{};
}

uint8_t VnxMatchColour(const std::array<VnxColourPair, kVnxPaletteBlocks>& colours, uint32_t rgb, bool* unmatched)
{
    for (size_t i = 0; i < colours.size(); ++i) {
        if (colours[i].face == (rgb & 0xFFFFFF))
            return static_cast<uint8_t>(i);
    }
    *unmatched = true;
    return static_cast<uint8_t>(kVnxPaletteBlocks - 1);
}

VnxColourPair VnxLegacyPaletteColour(const uint32_t* legacyPalette, int32_t block)
{
    const size_t base = static_cast<size_t>(block) * kVnxPaletteBlockWords;
    return {VnxSystemColour(legacyPalette[base + 2]) & 0xFFFFFF, VnxSystemColour(legacyPalette[base + 3]) & 0xFFFFFF};
}

std::array<uint32_t, kVnxPaletteBlocks * kVnxPaletteBlockWords>
VnxPaletteSection(const std::array<VnxColourPair, kVnxPaletteBlocks>& colours, const uint32_t* legacyPalette)
{
    std::array<uint32_t, kVnxPaletteBlocks * kVnxPaletteBlockWords> section{};
    for (int32_t i = 0; i < kVnxPaletteBlocks; ++i) {
        uint32_t* block = section.data() + static_cast<size_t>(i) * kVnxPaletteBlockWords;
        block[1] = VnxNativeColour(kVnxOpaque | colours[static_cast<size_t>(i)].face);
        block[2] = VnxNativeColour(kVnxOpaque | colours[static_cast<size_t>(i)].second);
        for (int32_t entry = 0; entry < kVnxRampEntries; ++entry) {
            block[3 + entry] = legacyPalette
                                   ? legacyPalette[static_cast<size_t>(i) * kVnxPaletteBlockWords + 4 + static_cast<size_t>(entry)]
                                   : VnxRampColour(kVnxRamps[i], entry);
        }
    }
    return section;
}

} // namespace orvia::legacy
