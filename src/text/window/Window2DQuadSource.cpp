#include "text/window/Window2DQuadSource.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include <algorithm>
#include <map>
#include <memory>

bool CWindow2DQuadSource::CollectRegionQuads(int32_t region, std::vector<orvia::TextQuad>* quads)
{
    if (!quads || region < 0)
        return false;
    CWindow2D::ElementGroups groups;
    if (m_window.GroupRegionElements(&groups, region, false) != orvia::S_OK)
        return false;
    // Another thread may make the glyph pages change their layout while the
    // quads are made: they are made again, from records of one layout.
    std::vector<orvia::TextQuad> made;
    for (int32_t attempt = 0; attempt < kWindowGlyphBindAttempts; ++attempt) {
        made.clear();
        if (CollectQuads(groups, &made))
            break;
    }
    quads->insert(quads->end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    return true;
}

bool CWindow2DQuadSource::CollectQuads(const CWindow2D::ElementGroups& groups, std::vector<orvia::TextQuad>* quads)
{
    CMyDisplayData& data = m_window.LegacyWindow().DisplayData();
    CGL* gl = GL(ContextTypeCurrent);
    // The GL texture of each glyph page, its hold and a record on it, known
    // once the page is uploaded.
    struct PageTexture
    {
        uint32_t name = 0;
        std::shared_ptr<const void> hold;
        CCacheChar record;
    };
    std::map<int32_t, PageTexture> pageTextures;
    uint64_t layout = 0;

    const float opacity = m_window.GetOpacity();
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f);
    for (const auto& [group, element] : groups) {
        (void)group;
        if (!element || element->Kind() != orvia::engine2d::kElementCharacter)
            continue;
        auto* character = static_cast<CMyCharObj*>(element);
        CCacheChar glyph;
        float q[8];
        // A glyph the pages do not hold (not drawn yet, or forgotten) is
        // cached now.
        if (!CWindow2D::GetCachedCharQuad(&glyph, character, data, q, gl, true)
            && !(m_window.CacheChar(character) && CWindow2D::GetCachedCharQuad(&glyph, character, data, q, gl)))
            continue;
        if (layout == 0)
            layout = glyph.m_nPageLayout;
        if (glyph.m_nPageLayout != layout)
            return false;
        const PageTexture* texture = nullptr;
        if (gl) {
            auto it = pageTextures.find(glyph.m_nTexture);
            if (it == pageTextures.end()) {
                PageTexture page;
                if (!data.FontCache().LoadTex(glyph, gl, &page.hold))
                    return false;
                int32_t bound = 0;
                gl->GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
                page.name = static_cast<uint32_t>(bound);
                page.record = glyph;
                it = pageTextures.emplace(glyph.m_nTexture, std::move(page)).first;
            }
            texture = &it->second;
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
        if (texture) {
            quad.texture = texture->name;
            quad.textureHold = texture->hold;
        }
        quads->push_back(std::move(quad));
    }
    // Glyphs cached after their page was first uploaded here reach the
    // texture now.
    for (const auto& [page, texture] : pageTextures) {
        (void)page;
        if (!data.FontCache().LoadTex(texture.record, gl))
            return false;
    }
    return true;
}
