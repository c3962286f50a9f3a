#pragma once

// Small value types that the 2D text engine's interface passes around: the
// logical font record (LOGFONTA, 60 bytes, face name at byte 28), integer
// rectangles and points in the engine window's client pixels (y grows
// downwards), colour words, and the element kinds.

#include "core/types/FontRecords.h"

#include <QString>

#include <algorithm>
#include <cstdint>

// The logical font record of the engine's calls: the Windows layout.
using LOGFONTA = orvia::LogFontA;

namespace orvia::engine2d {

// A rectangle in client pixels: left and top inside, right and bottom outside.
struct Rect32
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Intersects(const Rect32& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    // The smallest rectangle holding both; an empty operand adds nothing.
    Rect32 United(const Rect32& o) const
    {
        if (o.IsEmpty())
            return *this;
        if (IsEmpty())
            return o;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    Rect32 Offset(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect32&) const = default;
};

struct Point32
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point32&) const = default;
};

// Element kinds (the kind byte of an element).
enum ElementKind : uint8_t {
    kElementCharacter = 0,
    kElementImage = 1,
    kElementRowBased = 8,
    kElementFlipbook = 9,
    kElementMovie = 10,
};

// Whether a kind embeds an object of its own (image, flipbook, movie).
inline bool IsEmbeddedKind(uint8_t kind)
{
    return kind == kElementImage || kind == kElementFlipbook || kind == kElementMovie;
}

// Justification codes of rows and templates.
enum Justification : int32_t {
    kJustifyNone = 0,
    kJustifyLeft = 1,
    kJustifyCentre = 2,
    kJustifyRight = 3,
    kJustifyFull = 4,
};

// Colour words: red in the low byte, then green, then blue; the high byte is
// the alpha (opacity 0-255) where a call says so.
inline constexpr uint32_t RgbOf(uint32_t color) { return color & 0x00FFFFFFu; }
inline constexpr uint8_t AlphaOf(uint32_t color) { return static_cast<uint8_t>(color >> 24); }
inline constexpr uint32_t ColorWithAlpha(uint32_t rgb, uint8_t alpha)
{
    return (rgb & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}

// The face name of a logical font (Windows-1252 bytes up to the first NUL).
QString FaceNameOf(const LOGFONTA& font);
// Sets the face name, cut to 31 bytes; characters without a Windows-1252 byte become '?'.
void SetFaceName(LOGFONTA& font, const QString& name);
// Whether two logical fonts are the same byte for byte (the face name up to its NUL).
bool SameLogFont(const LOGFONTA& a, const LOGFONTA& b);
// The engine's default font: "Arial", height 50, weight 400, DEFAULT_CHARSET.
LOGFONTA DefaultLogFont();

} // namespace orvia::engine2d
