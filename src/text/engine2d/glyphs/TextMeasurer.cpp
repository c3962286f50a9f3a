#include "text/engine2d/glyphs/TextMeasurer.h"

#include "platform/codepages/CodePage.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/BidiMirroring.h"

#include <hb.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string_view>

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

size_t TextMeasurer::FontKeyHash::operator()(const FontKey& k) const
{
    return std::hash<std::string_view>()(std::string_view(k.bytes.data(), k.bytes.size()));
}

size_t TextMeasurer::CharKeyHash::operator()(const CharKey& k) const
{
    return FontKeyHash()(k.font) * 31u + std::hash<char32_t>()(k.code);
}

TextMeasurer::TextMeasurer(CGlyphFontCache* cache)
    : m_cache(cache ? cache : &orvia::ServiceOrDefault<CGlyphFontCache>()), m_buffer(hb_buffer_create())
{
}

TextMeasurer::~TextMeasurer()
{
    hb_buffer_destroy(m_buffer);
}

TextMeasurer::FontKey TextMeasurer::KeyOf(const LOGFONTA& font, const EFFPAR& effects)
{
    static_assert(sizeof(effects.aspect) == sizeof(double));
    FontKey key;
    std::memcpy(key.bytes.data(), &font, sizeof(LOGFONTA));
    std::memcpy(key.bytes.data() + sizeof(LOGFONTA), &effects.aspect, sizeof(double));
    return key;
}

const TextMeasurer::FontMetrics& TextMeasurer::Metrics(const LOGFONTA& font, const EFFPAR& effects)
{
    const FontKey key = KeyOf(font, effects);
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
    m.emPixels = std::min(m.emPixels, kMaxEmPixels);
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
    FillGlyphBox(face, glyph, metrics, c);
    return c;
}

void TextMeasurer::FillGlyphBox(const std::shared_ptr<FontFace>& face, uint32_t glyph, const FontMetrics& metrics,
                                CharMetrics& c)
{
    const double scale = metrics.emPixels / std::max(1, face->UnitsPerEm());
    hb_glyph_extents_t extents{};
    if (hb_font_get_glyph_extents(face->HbFont(), glyph, &extents)) {
        c.left = SaturateToInt32(std::floor(extents.x_bearing * scale * metrics.xScale));
        c.top = SaturateToInt32(std::ceil(extents.y_bearing * scale));
        c.width = SaturateToInt32(std::ceil(extents.width * scale * metrics.xScale));
        c.height = SaturateToInt32(std::ceil(-extents.height * scale));
    }
    c.faceId = face->Id();
    c.glyph = glyph;
    if (m_faces.find(c.faceId) == m_faces.end())   // emplace would make a node to find out
        m_faces.emplace(c.faceId, face);
}

std::shared_ptr<FontFace> TextMeasurer::FaceFor(char32_t code, const LOGFONTA& font, const EFFPAR& effects)
{
    const FontMetrics& metrics = Metrics(font, effects);
    std::shared_ptr<FontFace> face = metrics.face;
    if (face && !IsSpaceCode(code) && !face->HasCodepoint(code)) {
        if (auto fallback = m_cache->GetFallbackFont(RequestOf(font), code))
            face = fallback;
    }
    return face;
}

void TextMeasurer::ShapePiece(const char32_t* codes, size_t count, const std::shared_ptr<FontFace>& face,
                              const FontMetrics& metrics, bool rightToLeft, std::vector<CharMetrics>& all)
{
    const size_t first = all.size();
    CharMetrics blank;
    blank.emPixels = static_cast<float>(metrics.emPixels);
    all.resize(first + count, blank);
    if (!face || count == 0)
        return;
    CharMetrics* out = all.data() + first;
    hb_buffer_clear_contents(m_buffer);
    hb_buffer_add_utf32(m_buffer, reinterpret_cast<const uint32_t*>(codes), static_cast<int>(count), 0,
                        static_cast<int>(count));
    hb_buffer_set_unicode_funcs(m_buffer, BidiMirroringUnicodeFuncs());   // mirrored brackets in right-to-left runs
    hb_buffer_set_direction(m_buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_cluster_level(m_buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_guess_segment_properties(m_buffer);
    hb_shape(face->HbFont(), m_buffer, nullptr, 0);
    unsigned int glyphCount = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(m_buffer, &glyphCount);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(m_buffer, &glyphCount);
    const double scale = metrics.emPixels / std::max(1, face->UnitsPerEm());
    // Glyphs in logical order, grouped by cluster (HarfBuzz gives right-to-left
    // runs in visual order).
    std::vector<unsigned int>& order = m_order;
    order.resize(glyphCount);
    for (unsigned int i = 0; i < glyphCount; ++i)
        order[i] = rightToLeft ? glyphCount - 1 - i : i;
    size_t g = 0;
    while (g < order.size()) {
        const uint32_t cluster = info[order[g]].cluster;
        size_t end = g;
        while (end < order.size() && info[order[end]].cluster == cluster) {
            ++end;
        }
        // The codes of the cluster: from its cluster value to the next cluster's.
        size_t codeEnd = count;
        for (size_t k = end; k < order.size(); ++k) {
            if (info[order[k]].cluster > cluster) {
                codeEnd = info[order[k]].cluster;
                break;
            }
        }
        if (cluster >= count)
            break;
        codeEnd = std::clamp<size_t>(codeEnd, cluster + 1, count);
        const size_t glyphs = end - g;
        const size_t codesInCluster = codeEnd - cluster;
        for (size_t k = 0; k < codesInCluster; ++k) {
            CharMetrics& c = out[cluster + k];
            if (k >= glyphs)
                continue;   // more codes than glyphs: nothing drawn, no advance
            const hb_glyph_position_t& p = pos[order[g + k]];
            // The last code that has a glyph takes the advances of any glyphs left over.
            double advance = p.x_advance;
            if (k + 1 == codesInCluster || k + 1 == glyphs) {
                advance = 0.0;
                for (size_t m = g + k; m < end; ++m)
                    advance += pos[order[m]].x_advance;
            }
            c.advance = static_cast<float>(advance * scale * metrics.xScale);
            c.offsetX = static_cast<float>(p.x_offset * scale * metrics.xScale);
            c.offsetY = static_cast<float>(p.y_offset * scale);
            const uint32_t glyph = info[order[g + k]].codepoint;
            if (glyph != 0 && !IsSpaceCode(codes[cluster + k]))
                FillGlyphBox(face, glyph, metrics, c);
        }
        g = end;
    }
}

std::vector<TextMeasurer::CharMetrics> TextMeasurer::ShapeRun(const std::u32string& codes,
                                                              const std::shared_ptr<FontFace>& face,
                                                              const LOGFONTA& font, const EFFPAR& effects,
                                                              bool rightToLeft)
{
    std::vector<CharMetrics> shaped;
    ShapeRun(codes, face, font, effects, rightToLeft, shaped);
    return shaped;
}

void TextMeasurer::ShapeRun(const std::u32string& codes, const std::shared_ptr<FontFace>& face, const LOGFONTA& font,
                            const EFFPAR& effects, bool rightToLeft, std::vector<CharMetrics>& shaped)
{
    const FontMetrics& metrics = Metrics(font, effects);
    const FontKey fontKey = KeyOf(font, effects);
    std::string& key = m_runKey;
    key.assign(fontKey.bytes.data(), fontKey.bytes.size());
    const int32_t faceId = face ? face->Id() : -1;
    key.append(reinterpret_cast<const char*>(&faceId), sizeof(faceId));
    key.push_back(rightToLeft ? 'R' : 'L');
    key.append(reinterpret_cast<const char*>(codes.data()), codes.size() * sizeof(char32_t));
    auto known = m_runs.find(key);
    if (known != m_runs.end()) {
        shaped.assign(known->second.begin(), known->second.end());
    } else {
        shaped.clear();
        shaped.reserve(codes.size());
        for (size_t at = 0; at < codes.size(); at += kMaxRunLength) {
            const size_t n = std::min(kMaxRunLength, codes.size() - at);
            ShapePiece(codes.data() + at, n, face, metrics, rightToLeft, shaped);
        }
        // Cached from the second time on; a run met once only marks its slot
        // (a slot shared by two runs only lets one in early).
        const uint64_t seen = std::hash<std::string_view>()(key) | 1u;
        uint64_t& slot = m_seenRuns[seen % kSeenRunSlots];
        if (slot == seen) {
            if (m_runs.size() >= kMaxShapedRuns)
                m_runs.clear();
            m_runs.emplace(key, shaped);
        } else {
            slot = seen;
        }
    }
    for (size_t i = 0; i < shaped.size(); ++i) {
        CharMetrics& c = shaped[i];
        if (codes[i] == U' ' && effects.spaceWidth > 0)
            c.advance = static_cast<float>(effects.spaceWidth);
        if (c.advance != 0.0f || c.faceId >= 0 || IsSpaceCode(codes[i]))
            c.advance += static_cast<float>(effects.kerning);
    }
}

std::shared_ptr<FontFace> TextMeasurer::FaceById(int32_t id) const
{
    auto it = m_faces.find(id);
    return it == m_faces.end() ? nullptr : it->second;
}

TextMeasurer::CharMetrics TextMeasurer::Measure(char32_t code, const LOGFONTA& font, const EFFPAR& effects)
{
    const FontMetrics& metrics = Metrics(font, effects);
    const CharKey key{KeyOf(font, effects), code};
    auto known = m_chars.find(key);
    CharMetrics c = known != m_chars.end() ? known->second : m_chars.emplace(key, MeasureGlyph(code, font, metrics)).first->second;
    if (code == U' ' && effects.spaceWidth > 0)
        c.advance = static_cast<float>(effects.spaceWidth);
    c.advance += static_cast<float>(effects.kerning);
    return c;
}

} // namespace orvia::engine2d
