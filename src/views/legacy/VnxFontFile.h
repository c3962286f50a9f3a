#pragma once

// The legacy character generator's bitmap font files as this system reads
// them (docs/formats/legacy-font.md): the format tag 500, the font's name,
// a 10-byte entry per character code, the glyph bitmaps and the palette of
// the machine the font came from.
//
// MakeOrviaFont reads a font file whole; ParseVnxFont reads its bytes. A
// file that is cut, too large or inconsistent (a glyph outside the bitmap
// block, counts out of range, bytes after the palette) is refused with the
// reason, never half read.

#include "text/engine2d/EngineTypes.h"
#include "text/ports/LegacyFontTable.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvia::legacy {

struct VnxFontData
{
    static constexpr uint32_t kNumberedFontTag = 500;
    static constexpr size_t kEntrySize = 10;
    static constexpr uint8_t kLoweredMark = 0xAA;

    uint32_t tag = kNumberedFontTag;
    // The file the font was read from (its number is the text after the
    // file name's last point, as in NAME.123).
    QString fileName;
    QString name;
    QString description;
    // "Varanox! (slot) name", at most 31 characters, once the font is in a slot.
    QString displayName;
    int32_t height = 0;
    // One entry per character code from 0.
    std::vector<std::array<uint8_t, kEntrySize>> characters;
    std::vector<uint8_t> bitmaps;
    // Empty, or the 257 native colour words of the font's machine.
    std::vector<uint32_t> palette;
    // The font record the text windows' font lists show it by.
    LOGFONTA logFont{};
    // The glyph table the text windows draw the font's characters from.
    ILegacyFontTable::BitmapFont bitmapFont;

    // Whether the character's entry marks it as drawn one line lower.
    bool IsLowered(uint32_t code) const;
    // The font's number from its file name, or none.
    std::optional<uint32_t> FontNumber() const;
};

// Files larger than this are no legacy fonts.
constexpr size_t kMaxVnxFontFileBytes = 32u * 1024u * 1024u;

std::unique_ptr<VnxFontData> ParseVnxFont(const uint8_t* data, size_t size, QString* error);
std::unique_ptr<VnxFontData> MakeOrviaFont(const QString& path, QString* error);

} // namespace orvia::legacy
