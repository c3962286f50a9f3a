#include "text/fonts/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace orvia {

struct FontFace::FreeTypeState
{
    std::mutex faceLock;   // guards library and face: FreeType objects are single-threaded
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~FreeTypeState()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

GlyphOutline::PointKind KindOfTag(char tag)
{
    switch (FT_CURVE_TAG(tag)) {
    case FT_CURVE_TAG_ON:
        return GlyphOutline::PointKind::OnCurve;
    case FT_CURVE_TAG_CUBIC:
        return GlyphOutline::PointKind::Cubic;
    default:
        return GlyphOutline::PointKind::Conic;
    }
}

// Copies an 8-bit grey FreeType bitmap into our record (FreeType's pitch may
// be padded or negative).
void CopyGreyBitmap(const FT_Bitmap& source, GlyphBitmap* target)
{
    target->width = static_cast<int32_t>(source.width);
    target->height = static_cast<int32_t>(source.rows);
    target->coverage.assign(static_cast<size_t>(target->width) * target->height, 0);
    for (int32_t y = 0; y < target->height; ++y) {
        const unsigned char* row = source.pitch >= 0
            ? source.buffer + static_cast<ptrdiff_t>(y) * source.pitch
            : source.buffer + static_cast<ptrdiff_t>(target->height - 1 - y) * -source.pitch;
        std::memcpy(target->coverage.data() + static_cast<size_t>(y) * target->width, row,
                    static_cast<size_t>(target->width));
    }
}

} // namespace

std::shared_ptr<FontFace> FontFace::Open(const std::string& path, int32_t index, uint16_t id, std::string* error)
{
    std::shared_ptr<FontFace> face(new FontFace(path, index, id));
    if (!face->Load(error))
        return nullptr;
    return face;
}

FontFace::FontFace(std::string path, int32_t index, uint16_t id)
    : m_path(std::move(path)), m_index(index), m_id(id), m_ft(std::make_unique<FreeTypeState>())
{
}

FontFace::~FontFace()
{
    if (m_hbFont)
        hb_font_destroy(m_hbFont);
}

bool FontFace::Load(std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (FT_Init_FreeType(&m_ft->library) != 0)
        return fail("FreeType could not start");
    if (FT_New_Face(m_ft->library, m_path.c_str(), m_index, &m_ft->face) != 0)
        return fail("FreeType cannot open " + m_path);
    FT_Face face = m_ft->face;
    if (!FT_IS_SCALABLE(face))
        return fail(m_path + " is not a scalable font");
    m_family = face->family_name ? face->family_name : "";
    m_style = face->style_name ? face->style_name : "";
    m_unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    m_ascender = face->ascender;
    m_descender = -face->descender;
    m_lineGap = std::max(0, face->height - (m_ascender + m_descender));
    m_glyphCount = static_cast<uint32_t>(face->num_glyphs);
    m_maxAdvance = face->max_advance_width;

    hb_blob_t* blob = hb_blob_create_from_file(m_path.c_str());
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(m_index));
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(hbFace) == 0) {
        hb_face_destroy(hbFace);
        return fail("HarfBuzz cannot read " + m_path);
    }
    m_hbFont = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_font_set_scale(m_hbFont, m_unitsPerEm, m_unitsPerEm);
    hb_font_make_immutable(m_hbFont);
    return true;
}

uint32_t FontFace::GlyphForCodepoint(char32_t codepoint) const
{
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(m_hbFont, codepoint, &glyph))
        return 0;
    return glyph;
}

int32_t FontFace::GlyphAdvance(uint32_t glyph) const
{
    return hb_font_get_glyph_h_advance(m_hbFont, glyph);
}

std::optional<GlyphBitmap> FontFace::RenderGlyph(uint32_t glyph, int32_t pixelSize26_6) const
{
    if (glyph >= m_glyphCount || pixelSize26_6 <= 0)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(m_ft->faceLock);
    FT_Face face = m_ft->face;
    if (FT_Set_Char_Size(face, 0, pixelSize26_6, 72, 72) != 0)
        return std::nullopt;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return std::nullopt;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && slot->bitmap.rows > 0)
        return std::nullopt;
    GlyphBitmap bitmap;
    CopyGreyBitmap(slot->bitmap, &bitmap);
    bitmap.left = slot->bitmap_left;
    bitmap.top = slot->bitmap_top;
    bitmap.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    return bitmap;
}

std::optional<GlyphOutline> FontFace::LoadOutline(uint32_t glyph) const
{
    if (glyph >= m_glyphCount)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(m_ft->faceLock);
    FT_Face face = m_ft->face;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
        return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return std::nullopt;
    const FT_Outline& source = slot->outline;
    GlyphOutline outline;
    outline.unitsPerEm = m_unitsPerEm;
    outline.advance = static_cast<int32_t>(slot->advance.x);
    outline.points.reserve(static_cast<size_t>(source.n_points));
    for (int i = 0; i < source.n_points; ++i) {
        outline.points.push_back({static_cast<int32_t>(source.points[i].x),
                                  static_cast<int32_t>(source.points[i].y), KindOfTag(source.tags[i])});
    }
    for (int c = 0; c < source.n_contours; ++c)
        outline.contourEnds.push_back(static_cast<uint32_t>(source.contours[c]));
    FT_BBox box;
    FT_Outline_Get_CBox(&source, &box);
    outline.xMin = static_cast<int32_t>(box.xMin);
    outline.yMin = static_cast<int32_t>(box.yMin);
    outline.xMax = static_cast<int32_t>(box.xMax);
    outline.yMax = static_cast<int32_t>(box.yMax);
    return outline;
}

} // namespace orvia
