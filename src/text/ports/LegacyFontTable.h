#pragma once

// ILegacyFontTable: the application-wide table of the 16 legacy bitmap fonts
// and the legacy palette (257 colour words, the colours at 1 to 256) that old
// text window records carry. The device subsystem owns the table; a text
// window reaches it through its host (ITextWindowHost::LegacyFontTable),
// the "2D Font" page as a service (whether a machine font is loaded).
//
// Implemented by: orvia::legacy::CVnxFontSet (views/legacy/VnxFontSet.h),
// installed at start-up.

#include <QString>

#include <array>
#include <cstdint>

namespace orvia {

class ILegacyFontTable
{
public:
    static constexpr int32_t kFontCount = 16;
    static constexpr int32_t kPaletteSize = 257;

    virtual ~ILegacyFontTable() = default;

    // Loads the named font into a slot (0..15) without telling the windows.
    virtual void SetFont(int32_t index, const QString& name) = 0;
    // The name of the font in a slot (0..15).
    virtual QString FontName(int32_t index) const = 0;
    // Whether the slot (0..15) holds a font that was read (a slot whose file
    // could not be read keeps its name but holds none).
    virtual bool IsFontSlotLoaded(int32_t index) const { return !FontName(index).isEmpty(); }
    // The table's palette, entry 0 unused.
    virtual std::array<uint32_t, kPaletteSize>& Palette() = 0;
    // Tells the windows registered with the table that it changed.
    virtual void NotifyWindows() = 0;
    // Marks the table as loaded from a record.
    virtual void SetLoaded(bool loaded) = 0;
    // Cancels a legacy font browse in progress.
    virtual void CancelFontBrowse() {}

    // The bitmap of a legacy font (0..15): its picture (null when the font
    // has no bitmap) and a flag byte per character code below 0xC0. Null for
    // a slot without a loaded font.
    struct BitmapFont
    {
        const void* dib = nullptr;
        std::array<uint8_t, 0xC0> charFlags{};
    };
    virtual const BitmapFont* GetBitmapFont(int32_t index) const { (void)index; return nullptr; }
    // Whether the font has a special-character entry for the code.
    virtual bool HasSpecialChar(int32_t index, uint32_t code) const { (void)index; (void)code; return false; }
    // Legacy font indexes are 0..15.
    static bool IsValidFontIndex(int32_t index) { return index >= 0 && index < kFontCount; }
};

} // namespace orvia
