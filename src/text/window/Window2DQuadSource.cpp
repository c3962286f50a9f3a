#include "text/window/Window2DQuadSource.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/gl/GLHeaders.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/window/Window2D.h"

#include <algorithm>
#include <map>

bool CWindow2DQuadSource::CollectRegionQuads(int32_t region, std::vector<orvia::TextQuad>* quads)
{
    if (!quads || region < 0)
        return false;
    CWindow2D::ElementGroups groups;
    if (m_window.GroupRegionElements(&groups, region, false) != orvia::S_OK)
        return false;
    CMyDisplayData& data = m_window.LegacyWindow().DisplayData();
    CGL* gl = GL(ContextTypeCurrent);
    // The GL texture of each glyph page, known once the page is uploaded.
    std::map<int32_t, uint32_t> pageTextures;
    auto textureOf = [&](int32_t page) -> uint32_t {
        if (!gl)
            return 0;
        auto it = pageTextures.find(page);
        if (it != pageTextures.end())
            return it->second;
        int32_t bound = 0;
        if (data.FontCache().LoadTex(page, gl))
            gl->GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        return pageTextures[page] = static_cast<uint32_t>(bound);
    };

    const float opacity = m_window.GetOpacity();
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f);
    for (const auto& [group, element] : groups) {
        (void)group;
        if (!element || element->Kind() != orvia::engine2d::kElementCharacter)
            continue;
        auto* character = static_cast<CMyCharObj*>(element);
        CCacheChar glyph;
        float q[8];
        if (!CWindow2D::GetCachedCharQuad(&glyph, character, data, q, gl)) {
            // A character not drawn yet has no glyph in the cache: cache it now.
            if (!m_window.CacheChar(character) || !CWindow2D::GetCachedCharQuad(&glyph, character, data, q, gl))
                continue;
        }
        const float aspect = static_cast<float>(character->PixelAspectScale(&data));
        orvia::TextQuad quad;
        quad.x0 = q[0] * aspect;
        quad.x1 = q[2] * aspect;
        // Text pixels grow downwards; the region's coordinates grow upwards.
        quad.y0 = -q[3];
        quad.y1 = -q[1];
        quad.s0 = q[4];
        quad.s1 = q[6];
        quad.t0 = q[7];
        quad.t1 = q[5];
        quad.colour = 0xFFFFFF00u | alpha;
        quad.texture = textureOf(glyph.m_nTexture);
        quads->push_back(quad);
    }
    return true;
}
