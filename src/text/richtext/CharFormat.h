#pragma once

// CharFormat2A: a character format of rich text, kept in the fixed 84-byte
// layout of the rich-edit character format (narrow face name, Windows-1252),
// so that it can be exchanged with edit controls and stored as it stands.
//
// Sizes are in twips (1/20 point); colours are 0x00BBGGRR. A field counts
// only when its bit is set in dwMask; dwEffects holds the on/off effects.
// Points map to pixels at 96 per inch (one pixel = 15 twips), the logical
// resolution the text engine lays out at.

#include "core/types/FontRecords.h"
#include "text/fonts/FontRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvia {

// dwMask bits.
inline constexpr uint32_t kCfmBold = 0x00000001;
inline constexpr uint32_t kCfmItalic = 0x00000002;
inline constexpr uint32_t kCfmUnderline = 0x00000004;
inline constexpr uint32_t kCfmStrikeOut = 0x00000008;
inline constexpr uint32_t kCfmProtected = 0x00000010;
inline constexpr uint32_t kCfmLink = 0x00000020;
inline constexpr uint32_t kCfmKerning = 0x00100000;
inline constexpr uint32_t kCfmSpacing = 0x00200000;
inline constexpr uint32_t kCfmWeight = 0x00400000;
inline constexpr uint32_t kCfmUnderlineType = 0x00800000;
inline constexpr uint32_t kCfmLcid = 0x02000000;
inline constexpr uint32_t kCfmBackColor = 0x04000000;
inline constexpr uint32_t kCfmCharSet = 0x08000000;
inline constexpr uint32_t kCfmOffset = 0x10000000;
inline constexpr uint32_t kCfmFace = 0x20000000;
inline constexpr uint32_t kCfmColor = 0x40000000;
inline constexpr uint32_t kCfmSize = 0x80000000;
// The mask of the find and replace fields' conversions.
inline constexpr uint32_t kCfmFontMask = 0x2850000F;

// dwEffects bits.
inline constexpr uint32_t kCfeBold = 0x00000001;
inline constexpr uint32_t kCfeItalic = 0x00000002;
inline constexpr uint32_t kCfeUnderline = 0x00000004;
inline constexpr uint32_t kCfeStrikeOut = 0x00000008;
inline constexpr uint32_t kCfeProtected = 0x00000010;
inline constexpr uint32_t kCfeLink = 0x00000020;
inline constexpr uint32_t kCfeAutoBackColor = 0x04000000;
inline constexpr uint32_t kCfeAutoColor = 0x40000000;

inline constexpr int32_t kTwipsPerPixel = 15;

struct CharFormat2A
{
    uint32_t cbSize = 84;
    uint32_t dwMask = 0;
    uint32_t dwEffects = 0;
    int32_t yHeight = 0;            // twips
    int32_t yOffset = 0;            // twips, positive raises (superscript)
    uint32_t crTextColor = 0;
    uint8_t bCharSet = 0;
    uint8_t bPitchAndFamily = 0;
    char szFaceName[kFaceNameSize] = {};
    uint16_t wWeight = 0;
    int16_t sSpacing = 0;           // twips added between letters
    uint32_t crBackColor = 0;
    uint32_t lcid = 0;
    uint32_t dwReserved = 0;
    int16_t sStyle = 0;
    uint16_t wKerning = 0;
    uint8_t bUnderlineType = 0;
    uint8_t bAnimation = 0;
    uint8_t bRevAuthor = 0;
    uint8_t bReserved1 = 0;

    // The face name up to its first NUL (Windows-1252 bytes).
    std::string FaceName() const;
    // Sets the face name (cut to 31 bytes); a leading '@' (the vertical-font
    // marker) is dropped.
    void SetFaceName(const std::string& face);

    // Bold: a weight of 600 or more.
    bool IsBold() const;
    bool IsItalic() const;
    // The weight: wWeight when given (400 otherwise), at least 700 with the
    // bold effect.
    int32_t Weight() const;
    // The em size in pixels (yHeight / 15); 0 without a size.
    double PixelSize() const { return static_cast<double>(yHeight) / kTwipsPerPixel; }
    // The font to ask the font cache for (face name as UTF-8).
    FontRequest ToFontRequest() const;

    // Field by field (the face name up to its NUL).
    bool operator==(const CharFormat2A& other) const;
};

static_assert(sizeof(CharFormat2A) == 84);
static_assert(offsetof(CharFormat2A, szFaceName) == 26);
static_assert(offsetof(CharFormat2A, wWeight) == 58);
static_assert(offsetof(CharFormat2A, crBackColor) == 64);
static_assert(offsetof(CharFormat2A, bUnderlineType) == 80);

// The format a text starts with: "Arial" 24 pt, black, everything given.
CharFormat2A DefaultCharFormat();

// The logical font of a format at 96 pixels per inch (lfHeight = -pixels).
LogFontA CharFormatToLogFont(const CharFormat2A& format);

} // namespace orvia

// Fills a character format from a logical font: face, size (a negative
// height is the em height in pixels, a positive one the cell height, taken as
// the em height), weight, italic, underline, strike-out and character set,
// with their mask bits set. Other fields stay as they are.
void LogFontToCharFormat(const orvia::LogFontA& logFont, orvia::CharFormat2A* format);
