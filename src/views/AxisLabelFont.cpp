#include "views/AxisLabelFont.h"

#include "platform/egl/GLHeaders.h"

#include <array>

namespace orvia::views {

namespace {

constexpr int32_t kGlyphWidth = 5;
constexpr int32_t kGlyphHeight = 7;
constexpr float kAdvance = 6.0f;

// Rows from the bottom, five pixels each in the high bits of a byte.
struct Glyph
{
    char code;
    std::array<uint8_t, kGlyphHeight> rows;
};

constexpr std::array<Glyph, 4> kGlyphs = {{
    {'x', {0x88, 0x50, 0x20, 0x50, 0x88, 0x00, 0x00}},
    {'y', {0x60, 0x10, 0x78, 0x88, 0x88, 0x00, 0x00}},
    {'z', {0xF8, 0x40, 0x20, 0x10, 0xF8, 0x00, 0x00}},
    {'-', {0x00, 0x00, 0xF8, 0x00, 0x00, 0x00, 0x00}},
}};

const Glyph* GlyphOf(int32_t code)
{
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.code == code)
            return &glyph;
    }
    return nullptr;
}

} // namespace

CAxisLabelFont::~CAxisLabelFont()
{
    if (m_base != 0)
        glDeleteLists(m_base, kCodeCount);
}

uint32_t CAxisLabelFont::Base()
{
    if (m_base != 0)
        return m_base;
    m_base = glGenLists(kCodeCount);
    if (m_base == 0)
        return 0;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A character without a glyph is one clear pixel: it only advances. (A
    // bitmap of no size compiled into a list is refused with an error left
    // pending, which the canvas frame drawn next would meet.)
    static constexpr uint8_t kClearPixel = 0x00;
    for (int32_t index = 0; index < kCodeCount; ++index) {
        const Glyph* glyph = GlyphOf(kFirstCode + index);
        glNewList(m_base + static_cast<uint32_t>(index), GL_COMPILE);
        if (glyph)
            glBitmap(kGlyphWidth, kGlyphHeight, 0.0f, 0.0f, kAdvance, 0.0f, glyph->rows.data());
        else
            glBitmap(1, 1, 0.0f, 0.0f, kAdvance, 0.0f, &kClearPixel);
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return m_base;
}

} // namespace orvia::views
