#pragma once

// GlyphSource: finds the outline a 3D character extrudes: the face of its
// font data (through the process's glyph font cache; a family that is not
// installed is served by the cache's default family) and the glyph of its
// glyph id, or of its text when no id was given (one byte is a
// Windows-1252 character; a code above 255 is taken as a Unicode code
// point).
//
// "Wingdings" is not a font of this system. Its 'n' (code 110), a filled
// square in that font, is made here as the placeholder square
// (PlaceholderSquare): messages keep the bullet squares they were made with.

#include "text/fonts/GlyphOutline.h"

#include <cstdint>
#include <memory>
#include <optional>

class CCharacterObject;
class CFontData;

namespace orvia {

class FontFace;

class GlyphSource
{
public:
    static constexpr int32_t kPlaceholderCode = 110;   // 'n'

    // Whether the font and code are "Wingdings" (any letter case) and 'n'.
    static bool IsPlaceholder(const CFontData* font, int32_t code);
    // The face the font data asks for; null without font data or fonts.
    static std::shared_ptr<FontFace> FaceOf(const CFontData* font);
    // The glyph index the character shows in its face; 0 when none.
    static uint32_t GlyphIndex(const CCharacterObject& object, int32_t code);
    // The outline to extrude; nullopt without font data, face or glyph.
    static std::optional<GlyphOutline> Find(const CCharacterObject& object, int32_t code);
    // The glyph font cache's own outline of the character's glyph; null for
    // the placeholder square, a glyph without contours, or none.
    static std::shared_ptr<const GlyphOutline> CachedOutline(const CCharacterObject& object, int32_t code);
    // A filled square 0.7 em wide on the baseline, 0.1 em from the pen,
    // with an advance of 0.9 em, in 1000 units per em.
    static GlyphOutline PlaceholderSquare();
};

} // namespace orvia
