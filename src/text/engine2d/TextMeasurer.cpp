#include "text/engine2d/TextMeasurer.h"

#include "platform/text/CodePage.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphFontCache.h"

#include <hb.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace orvia::engine2d {

namespace {
// Glyph boxes come from sizes and scales that a stored record sets; a damaged
// record can make them larger than any pixel count. Saturate instead of
// converting out of range.
int32_t SaturateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kMax = 2147483647.0;
    constexpr double kMin = -2147483648.0;
    return value >= kMax ? INT32_MAX : value <= kMin ? INT32_MIN : static_cast<int32_t>(value);
}
} // namespace

namespace {

constexpr int32_t kDefaultCellHeight = 50;

FontRequest RequestOf(const LOGFONTA& font)
{
    FontRequest request;
    request.family = Utf16ToUtf8(FaceNameOf(font));
    if (request.family.empty())
        request.family = kDefaultFontFamily;
    request.weight = font.lfWeight;
    request.italic = font.lfItalic != 0;
    return request;
}

} // namespace

bool IsSpaceCode(char32_t code)
{
    return code == U' ' || code == U'\t' || code == 0xA0 || code == 0x3000 || (code >= 0x2000 && code <= 0x200B)
        || code < 0x20;
}

size_t TextMeasurer::CharKeyHash::operator()(const CharKey& k) const
{
    return std::hash<std::string>()(k.font) * 31u + std::hash<char32_t>()(k.code);
}

TextMeasurer::TextMeasurer(CGlyphFontCache* cache) : m_cache(cache ? cache : &CGlyphFontCache::Instance())
{
}

TextMeasurer::~TextMeasurer() = default;

std::string TextMeasurer::FontKey(const LOGFONTA& font, const EFFPAR& effects)
{
    std::string key(reinterpret_cast<const char*>(&font), sizeof(LOGFONTA));
    key.append(reinterpret_cast<const char*>(&effects.aspect), sizeof(effects.aspect));
    return key;
}

const TextMeasurer::FontMetrics& TextMeasurer::Metrics(const LOGFONTA& font, const EFFPAR& effects)
{
    const std::string key = FontKey(font, effects);
    auto known = m_fonts.find(key);
    if (known != m_fonts.end())
        return known->second;

    FontMetrics m;
    m.face = m_cache->GetFont(RequestOf(font));
    const double upem = m.face ? std::max(1, m.face->UnitsPerEm()) : 1000.0;
    const double asc = m.face ? m.face->Ascender() : 800.0;
    const double desc = m.face ? m.face->Descender() : 200.0;
    if (font.lfHeight < 0)
        m.emPixels = -static_cast<double>(font.lfHeight);
    else
        m.emPixels = (font.lfHeight > 0 ? font.lfHeight : kDefaultCellHeight) * upem / std::max(1.0, asc + desc);
    m.ascent = static_cast<int32_t>(std::lround(asc * m.emPixels / upem));
    m.descent = static_cast<int32_t>(std::lround(desc * m.emPixels / upem));
    double widthScale = 1.0;
    if (font.lfWidth > 0 && m.emPixels > 0.0)
        widthScale = font.lfWidth / (m.emPixels * 0.5);
    const double aspect = (effects.aspect > 0.0 && std::isfinite(effects.aspect)) ? effects.aspect : 1.0;
    m.xScale = widthScale * aspect;
    return m_fonts.emplace(key, std::move(m)).first->second;
}

TextMeasurer::CharMetrics TextMeasurer::MeasureGlyph(char32_t code, const LOGFONTA& font, const FontMetrics& metrics)
{
    CharMetrics c;
    c.emPixels = static_cast<float>(metrics.emPixels);
    std::shared_ptr<FontFace> face = metrics.face;
    if (face && !face->HasCodepoint(code) && !IsSpaceCode(code)) {
        if (auto fallback = m_cache->GetFallbackFont(RequestOf(font), code))
            face = fallback;
    }
    if (!face)
        return c;
    const double scale = metrics.emPixels / std::max(1, face->UnitsPerEm());
    const uint32_t glyph = face->GlyphForCodepoint(code);
    c.advance = static_cast<float>(face->GlyphAdvance(glyph) * scale * metrics.xScale);
    if (IsSpaceCode(code) || glyph == 0)
        return c;
    hb_glyph_extents_t extents{};
    if (hb_font_get_glyph_extents(face->HbFont(), glyph, &extents)) {
        c.left = SaturateToInt32(std::floor(extents.x_bearing * scale * metrics.xScale));
        c.top = SaturateToInt32(std::ceil(extents.y_bearing * scale));
        c.width = SaturateToInt32(std::ceil(extents.width * scale * metrics.xScale));
        c.height = SaturateToInt32(std::ceil(-extents.height * scale));
    }
    c.faceId = face->Id();
    c.glyph = glyph;
    m_faces.emplace(c.faceId, face);
    return c;
}

std::shared_ptr<FontFace> TextMeasurer::FaceById(int32_t id) const
{
    auto it = m_faces.find(id);
    return it == m_faces.end() ? nullptr : it->second;
}

TextMeasurer::CharMetrics TextMeasurer::Measure(char32_t code, const LOGFONTA& font, const EFFPAR& effects)
{
    const FontMetrics& metrics = Metrics(font, effects);
    CharKey key{FontKey(font, effects), code};
    auto known = m_chars.find(key);
    CharMetrics c = known != m_chars.end() ? known->second : m_chars.emplace(key, MeasureGlyph(code, font, metrics)).first->second;
    if (code == U' ' && effects.spaceWidth > 0)
        c.advance = static_cast<float>(effects.spaceWidth);
    c.advance += static_cast<float>(effects.kerning);
    return c;
}

} // namespace orvia::engine2d
