// CMyDisplayData: the cached-glyph draw, which hands a character's glyph
// out as a picture (the automation's character objects show it).

#include "text/engine2d/elements/MyDisplayData.h"

#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/glyphs/CacheChar.h"

bool CMyDisplayData::DrawCachedChar(CMyCharObj& character, std::vector<uint32_t>& pixels, int32_t& width,
                                    int32_t& height)
{
    pixels.clear();
    width = 0;
    height = 0;
    if (character.FontCacheID() < 0)
        MeasureChar(character);
    if (character.FontCacheID() < 0)
        return false;
    CCacheChar entry = CCacheChar::For(character, *this);
    if (!m_fontCache.CacheChar(entry))
        return false;
    return m_fontCache.GetCacheCharDIB(entry, pixels, width, height);
}
