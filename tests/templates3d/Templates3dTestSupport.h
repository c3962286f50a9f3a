#pragma once

// Shared helpers of the 3D text tests: font data of an installed face, and a
// character built for one glyph of it.

#include "core/types/FontData.h"
#include "core/types/FontRecords.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "text/fonts/GlyphFontCache.h"

#include <cstring>
#include <memory>

namespace orvia::test {

// The counted font data of a face at 48 pixels per em (null when the face is
// not installed); the caller releases it with ReleaseCachedFont.
inline CFontData* AcquireFont(const char* face, int32_t weight = 400)
{
    LogFontA font;
    font.lfHeight = -48;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, face, sizeof(font.lfFaceName) - 1);
    return orvia::ServiceOrDefault<CGlyphFontCache>().AcquireFontData(font);
}

// Font data made by hand, as for a face this machine does not have.
inline std::unique_ptr<CFontData> MadeFont(const char* face)
{
    EnumLogFontA enumerated;
    enumerated.elfLogFont.lfHeight = -48;
    std::strncpy(enumerated.elfLogFont.lfFaceName, face, sizeof(enumerated.elfLogFont.lfFaceName) - 1);
    NewTextMetricA metrics;
    metrics.ntmSizeEM = 2048;
    return std::make_unique<CFontData>(enumerated, metrics);
}

// A character of one code in a font, built without a template.
inline std::unique_ptr<CCharacterPrimitive> MakeCharacter(int32_t code, CFontData* font,
                                                         uint16_t glyphId = CCharacterPrimitive::kNoGlyphId)
{
    return std::make_unique<CCharacterPrimitive>(code, font, nullptr, glyphId, CCharacterPrimitive::kNoBuildParameter,
                                                 1.0, 0);
}

// Sets the character's extrusion and builds its glyph again.
inline void Extrude(CCharacterPrimitive& character, double depth, int32_t style, float cornerDepth = 0.02f)
{
    CCharacterObject& object = character.CharacterObject();
    object.SetCornerStyle(style);
    object.SetCornerDepth(cornerDepth);
    const CVector scale = object.GetScale();
    object.SetScale(scale.x, scale.y, depth);
    character.RebuildGeometry();
}

} // namespace orvia::test
