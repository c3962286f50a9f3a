#include "templates3d/characters/GlyphSource.h"

#include "core/types/CharacterObject.h"
#include "core/types/FontData.h"
#include "platform/codepages/CodePage.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphFontCache.h"

#include <strings.h>

namespace orvia {

namespace {

constexpr const char* kPlaceholderFamily = "Wingdings";
constexpr int32_t kPlaceholderUnits = 1000;
constexpr uint16_t kNoGlyphId = 0xFFFF;

char32_t CodePointOf(const CCharacterObject& object, int32_t code)
{
    if (code > 0xFF)
        return static_cast<char32_t>(code);
    const std::string& text = object.GetText();
    if (text.size() == 2)
        return static_cast<char32_t>((static_cast<uint8_t>(text[0]) << 8) | static_cast<uint8_t>(text[1]));
    if (!text.empty())
        return Cp1252ToUnicode(static_cast<unsigned char>(text[0]));
    return code > 0 ? Cp1252ToUnicode(static_cast<unsigned char>(code)) : U'\0';
}

} // namespace

bool GlyphSource::IsPlaceholder(const CFontData* font, int32_t code)
{
    return font && code == kPlaceholderCode && ::strcasecmp(font->GetName(), kPlaceholderFamily) == 0;
}

std::shared_ptr<FontFace> GlyphSource::FaceOf(const CFontData* font)
{
    if (!font)
        return nullptr;
    const LogFontA logFont = font->FDLogFont();
    FontRequest request;
    request.family = Cp1252ToUtf8(font->GetName());
    request.weight = logFont.lfWeight;
    request.italic = logFont.lfItalic != 0;
    return orvia::ServiceOrDefault<CGlyphFontCache>().GetFont(request);
}

uint32_t GlyphSource::GlyphIndex(const CCharacterObject& object, int32_t code)
{
    if (object.GetGlyphIdCount() > 0 && object.GetGlyphID(0) != 0 && object.GetGlyphID(0) < kNoGlyphId - 1)
        return object.GetGlyphID(0);
    const std::shared_ptr<FontFace> face = FaceOf(object.GetFontData());
    const char32_t codePoint = CodePointOf(object, code);
    return face && codePoint ? face->GlyphForCodepoint(codePoint) : 0;
}

std::optional<GlyphOutline> GlyphSource::Find(const CCharacterObject& object, int32_t code)
{
    const CFontData* font = object.GetFontData();
    if (!font)
        return std::nullopt;
    if (IsPlaceholder(font, code))
        return PlaceholderSquare();
    const std::shared_ptr<FontFace> face = FaceOf(font);
    if (!face)
        return std::nullopt;
    const uint32_t glyph = GlyphIndex(object, code);
    if (glyph == 0 || glyph >= face->GlyphCount())
        return std::nullopt;
    const std::shared_ptr<const GlyphOutline> outline = orvia::ServiceOrDefault<CGlyphFontCache>().GetOutline(*face, glyph);
    if (outline)
        return *outline;
    // A glyph without contours (a space) still has its advance.
    GlyphOutline blank;
    blank.unitsPerEm = face->UnitsPerEm();
    blank.advance = face->GlyphAdvance(glyph);
    return blank;
}

std::shared_ptr<const GlyphOutline> GlyphSource::CachedOutline(const CCharacterObject& object, int32_t code)
{
    const CFontData* font = object.GetFontData();
    if (!font || IsPlaceholder(font, code))
        return nullptr;
    const std::shared_ptr<FontFace> face = FaceOf(font);
    if (!face)
        return nullptr;
    const uint32_t glyph = GlyphIndex(object, code);
    if (glyph == 0 || glyph >= face->GlyphCount())
        return nullptr;
    return orvia::ServiceOrDefault<CGlyphFontCache>().GetOutline(*face, glyph);
}

GlyphOutline GlyphSource::PlaceholderSquare()
{
    GlyphOutline square;
    square.unitsPerEm = kPlaceholderUnits;
    square.advance = 900;
    // Clockwise, as TrueType outer contours turn.
    const int32_t corners[4][2] = {{100, 0}, {100, 700}, {800, 700}, {800, 0}};
    for (const auto& corner : corners)
        square.points.push_back({corner[0], corner[1], GlyphOutline::PointKind::OnCurve});
    square.contourEnds.push_back(3);
    square.xMin = 100;
    square.yMin = 0;
    square.xMax = 800;
    square.yMax = 700;
    return square;
}

} // namespace orvia
