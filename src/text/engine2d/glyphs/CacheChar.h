#pragma once

// CCacheChar: one glyph of the engine's texture cache: the key (the face
// that draws it, its glyph index, its size, the style its effects are drawn
// in, ROVUFontCache::StyleFor, and, for a style with a ramp or texture fill,
// the ramp frame: where the character's row lies against its pen, so that the
// glyphs of a row show one ramp or pattern) and, once cached, where it lies
// in the cache textures (page, texel rectangle) and how it is placed against
// the pen position and the baseline.

#include <cstdint>
#include <memory>

class CMyCharObj;
class CMyDisplayData;

namespace orvia {
class FontFace;
}

class CCacheChar
{
public:
    // The key of a measured character, in the style of its font's effects
    // (an unmeasured one, or one without a glyph, gives a key without face).
    // Drawing threads make keys from display data with ROVUFontCache::KeyFor.
    static CCacheChar For(const CMyCharObj& character, CMyDisplayData& data);

    bool HasKey() const { return m_pFace != nullptr && m_nSize26_6 > 0; }
    bool SameKey(const CCacheChar& other) const
    {
        return m_nFaceId == other.m_nFaceId && m_nGlyph == other.m_nGlyph && m_nSize26_6 == other.m_nSize26_6
            && m_nStyle == other.m_nStyle && m_nRampLeft == other.m_nRampLeft && m_nRampTop == other.m_nRampTop
            && m_nRampWidth == other.m_nRampWidth && m_nRampHeight == other.m_nRampHeight;
    }

    // Key.
    std::shared_ptr<orvia::FontFace> m_pFace;
    int32_t m_nFaceId = -1;
    uint32_t m_nGlyph = 0;
    int32_t m_nSize26_6 = 0;   // pixels per em, 26.6 fixed point
    int32_t m_nStyle = 0;      // 0 a plain white glyph, else an interned CGlyphStyle
    // The ramp frame (CGlyphStyle::RampFrame: pixels right of the pen, above
    // the baseline, and its size); all 0 when the fills keep to the glyph's
    // own picture (no ramp or texture, or a character that no row placed).
    int32_t m_nRampLeft = 0;
    int32_t m_nRampTop = 0;
    int32_t m_nRampWidth = 0;
    int32_t m_nRampHeight = 0;

    // Record, filled by the cache.
    int32_t m_nTexture = -1;   // page index
    int32_t m_nTexX = 0;       // texel rectangle in the page
    int32_t m_nTexY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nLeft = 0;       // pixels right of the pen (the picture's left edge, effects included)
    int32_t m_nTop = 0;        // pixels above the baseline (its top row)
    uint64_t m_nPageLayout = 0;   // the pages' layout the record was read in (0: never read)
};
