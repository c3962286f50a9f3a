#pragma once

// ROVUColorGradient: the palette set: seven palettes of seventeen entries.
// Entries 0-15 are the presets that the colour controls show as 7 rows of 16
// swatches; entry 16 of each palette holds a colour or gradient that is in use
// but not among the presets. An entry is either solid (a colour and an alpha)
// or a gradient (twelve ramp anchors with their drawing case); it also keeps
// a second colour (the edge colour that goes with the face colour).
//
// Palette 0 holds face colours, palette 1 edge colours, palettes 2 to 6
// gradient presets (vertical, horizontal, banded, diagonal and fading ramps).
//
// The set is an object of the user-interface thread; the application
// registers its one set (SetApplicationPalette) for code that has none at hand.
// Entries may carry a rendered bitmap of their ramp, made and owned by the
// drawing side; the reset calls drop it.

#include "core/types/AnchorInformation.h"

#include <array>
#include <cstdint>
#include <memory>

class CArchive;

class ROVUColorGradient
{
public:
    static constexpr int kPalettes = 7;
    static constexpr int kPresetColumns = 16;
    static constexpr int kEntries = 17;   // 16 presets and the spare entry
    static constexpr int kSpareEntry = 16;

    struct Entry
    {
        uint8_t solid = 1;
        uint32_t color = 0;         // RGB, red in the low byte
        uint32_t secondColor = 0;   // RGB
        int32_t alpha = 255;        // 0-255
        AnchorRamp anchors{};
        int32_t drawingCase = kDrawCorners;
        std::shared_ptr<const void> bitmap;   // rendered ramp, owned by the drawing side
    };

    // The presets.
    ROVUColorGradient();

    // The drawing case of twelve anchors: from the number of side anchors (1,
    // 2) and far-edge anchors (4, 5) in use: none 0; far edge only 1 or 2;
    // side only 3 or 4; one side and one far edge 5; two sides and one far
    // edge 6; one side and two far edge 7; two and two 8.
    static DrawingCasesDef DrawingCase(const AnchorInformation* anchors);

    // An entry, or null outside 0-6 / 0-16.
    const Entry* GetEntry(int32_t palette, int32_t entry) const;

    // The first solid entry of the palette with this RGB (the alpha is not
    // compared), or -1.
    int32_t FindColorIndex(int32_t palette, uint32_t color) const;
    // The first gradient entry whose ramp is the same (SameRamp), or -1.
    int32_t FindIdenticalAnchors(int32_t palette, const AnchorInformation* anchors) const;
    // Makes the entry solid in this colour and alpha; drops its bitmap.
    bool SetPaletteEntryColor(int32_t palette, int32_t entry, uint32_t color, int32_t alpha = 255);
    // Makes the entry a gradient of these anchors (its drawing case computed); drops its bitmap.
    bool SetPaletteEntryAnchors(int32_t palette, int32_t entry, const AnchorInformation* anchors);
    // Copies the entry's twelve anchors out; false for a bad index.
    bool CopyAnchor(int32_t palette, int32_t entry, AnchorInformation* out) const;
    // Drops the bitmap of every gradient entry of the palette whose ramp
    // equals `anchors`; returns how many were dropped.
    int32_t SearchAndResetDib(int32_t palette, const AnchorInformation* anchors);
    // Drops every entry's bitmap.
    void ResetAllDibs();
    // Gives an entry its rendered bitmap.
    bool SetEntryBitmap(int32_t palette, int32_t entry, std::shared_ptr<const void> bitmap);
    // Puts every entry back to its preset.
    void ResetToPresets();

    // The set's archive form (docs/formats/text-engine.md).
    void Serialize(CArchive& ar);

    // The palette whose entry a gradient number alone names: the one the
    // operator last chose a gradient from (the font bar's face or edge
    // swatch, a page of the colour picker). Not stored with the set; false,
    // unchanged, outside 0-6.
    bool SetCurrentGroup(int32_t palette);
    int32_t GetCurrentGroup() const { return m_currentGroup; }

private:
    Entry* MutableEntry(int32_t palette, int32_t entry);

    std::array<std::array<Entry, kEntries>, kPalettes> m_palettes;
    int32_t m_currentGroup = 0;
};
