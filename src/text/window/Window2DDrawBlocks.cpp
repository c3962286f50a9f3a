// CWindow2D: drawing the element list of the engine window and the text
// blocks of crawls, rolls and type-ons.
//
// Drawing order follows the scene render flag of the output (front first
// without one): front first, characters that must come last (the library's
// deferred ones, upside-down or underlined ones with a rotation record,
// embedded objects) are deferred to the end of their row; otherwise upright
// plain characters with a rotation record are the ones deferred.
//
// Blocks are compiled into GL display lists on their first draw with
// `compile` and called from then on; the walk over child blocks stops as soon
// as it has passed the visible region.

#include "text/window/Window2D.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "output/SceneOutput.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/MyCharObj.h"
#include "text/engine2d/MyDisplayData.h"
#include "text/engine2d/MyElementOL.h"
#include "text/engine2d/MyRotationRecord.h"
#include "text/window/TextBlock.h"
#include "text/window/TextBlockMap.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using Rect32 = orvia::engine2d::Rect32;

bool Intersects(const Rect32& a, const Rect32& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The part of the block inside the region along the motion.
float VisiblePart(int32_t kind, const Rect32& block, const Rect32& region)
{
    if (!Intersects(block, region))
        return 0.0f;
    if (kind == CWindow2D::kRoll) {
        const int32_t h = block.bottom - block.top;
        const int32_t inside = std::min(block.bottom, region.bottom) - std::max(block.top, region.top);
        return h > 0 ? static_cast<float>(inside) / static_cast<float>(h) : 0.0f;
    }
    const int32_t w = block.right - block.left;
    const int32_t inside = std::min(block.right, region.right) - std::max(block.left, region.left);
    return w > 0 ? static_cast<float>(inside) / static_cast<float>(w) : 0.0f;
}

} // namespace

bool CWindow2D::IsFrontFirst() const
{
    orvia::ISceneOutput* output = GetFrameBuffer();
    CSceneGraph* scene = GetSceneGraph();
    if (!output || !scene)
        return true;
    return output->GetSceneRenderFlag(*scene);
}

void CWindow2D::DrawElementList(CAnimationState* state, const Rect32* clip, CGL* gl)
{
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    CMyDisplayData& data = m_wnd.DisplayData();
    const bool frontFirst = IsFrontFirst();
    std::vector<CMyElementObj*> deferred;
    m_nBoundGlyphTexture.store(0);
    m_bInBegin = false;

    auto flush = [&]() {
        for (CMyElementObj* element : deferred) {
            if (element->Kind() == orvia::engine2d::kElementCharacter)
                DrawCachedGlyphQuad(static_cast<CMyCharObj*>(element), &data, &g);
            else
                DrawEmbeddedImage(state, element, &g);
        }
        deferred.clear();
    };

    std::vector<CMyElementObj*> order;
    for (const auto& element : data.ElementList().Elements())
        order.push_back(element.get());
    if (!frontFirst)
        std::reverse(order.begin(), order.end());

    int32_t currentRow = -1;
    for (CMyElementObj* element : order) {
        if (element->IsDeleted() || element->AnimationMode())
            continue;
        if (element->Line() != currentRow) {
            flush();
            currentRow = element->Line();
        }
        if (element->Kind() == orvia::engine2d::kElementRowBased)
            continue;
        if (element->Kind() != orvia::engine2d::kElementCharacter) {
            if (!element->IsImage())
                continue;
            if (frontFirst)
                deferred.push_back(element);
            else
                DrawEmbeddedImage(state, element, &g);
            continue;
        }
        auto* character = static_cast<CMyCharObj*>(element);
        if (character->IsSpace())
            continue;
        if (clip && !Intersects(character->GetRect(&data), *clip))
            continue;
        const uint16_t rotationKey = character->Key();
        if (rotationKey == 0xFFFF) {
            DrawCachedGlyphQuad(character, &data, &g);
            continue;
        }
        const CMyRotationRecord* record = data.RotationMap().Lookup(rotationKey);
        if (!record)
            continue;
        const bool plain = !record->IsUpsideDown(frontFirst) && !character->IsUnderline();
        if (plain == frontFirst)
            DrawCachedGlyphQuad(character, &data, &g);
        else
            deferred.push_back(character);
    }
    flush();
    EndGlyphBatch(&g);
}

CWindow2D::Rect32* CWindow2D::GetElementListBounds(Rect32* out, const std::list<CMyElementObj*>& elements)
{
    if (!out)
        return nullptr;
    *out = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const CMyElementObj* element : elements) {
        if (!element)
            continue;
        Rect32 rc = element->GetRect();
        if (element->Kind() == orvia::engine2d::kElementCharacter) {
            const double scale = static_cast<const CMyCharObj*>(element)->GetMetrics().xScale;
            if (scale != 1.0) {
                rc.left = RoundToInt(rc.left * scale);
                rc.right = RoundToInt(rc.right * scale);
            }
        }
        out->left = std::min(out->left, rc.left);
        out->top = std::min(out->top, rc.top);
        out->right = std::max(out->right, rc.right);
        out->bottom = std::max(out->bottom, rc.bottom);
    }
    return out;
}

bool CWindow2D::DrawTextBlock(CTextBlock* block, const Rect32* region, int32_t compile, CGL* gl)
{
    if (!block || block->m_elements.empty())
        return false;
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    if (m_bTypeOnOption1 && region) {
        const float v = m_nKind == kTypeOn ? GetTypeOnBlockFade(GetFrameBuffer(), block, &g)
                                           : VisiblePart(m_nKind, block->m_rect, *region);
        g.Color4f(1.0f, 1.0f, 1.0f, v * m_fOpacity.load());
    }
    if (block->HasChildren())
        return DrawBlockAndChildren(block, region, compile != 0, &g);

    CMyDisplayData& data = m_wnd.DisplayData();
    if (block->m_nDisplayList == 0) {
        uint32_t list = 0;
        if (compile) {
            list = g.GenLists(1);
            g.NewList(list, GL_COMPILE);
            m_nBoundGlyphTexture.store(0);
            m_bInBegin = false;
        }
        for (CMyElementObj* element : block->m_elements) {
            if (!element)
                continue;
            if (element->Kind() == orvia::engine2d::kElementCharacter) {
                auto* character = static_cast<CMyCharObj*>(element);
                DrawCachedGlyphQuad(character, &data, &g);
                block->m_bMask = character->IsMask(&data);
            } else if (element->IsImage()) {
                DrawEmbeddedImage(nullptr, element, &g);
            }
        }
        if (compile) {
            EndGlyphBatch(&g);
            g.EndList();
            block->m_nDisplayList = list;
        }
        return true;
    }
    if (block->m_bMask) {
        g.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        g.Disable(GL_BLEND, nullptr);
    }
    g.CallList(block->m_nDisplayList);
    if (block->m_bMask) {
        g.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        g.Enable(GL_BLEND, nullptr);
    }
    return true;
}

bool CWindow2D::DrawBlockAndChildren(CTextBlock* block, const Rect32* region, bool compile, CGL* gl)
{
    if (!block || !block->HasChildren())
        return false;
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    DrawChildBlocks(block, region, compile, &g);
    if (m_bTypeOnOption1)
        g.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    EndGlyphBatch(&g);
    if (m_bCullEnabled)
        g.Enable(GL_CULL_FACE, nullptr);
    else
        g.Disable(GL_CULL_FACE, nullptr);
    return true;
}

bool CWindow2D::DrawChildBlocks(CTextBlock* block, const Rect32* region, bool compile, CGL* gl)
{
    if (!block || !block->Children())
        return false;
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    CTextBlockMap& map = *block->Children();
    const bool crawl = m_nKind == kCrawl;
    const bool roll = m_nKind == kRoll || m_nKind == kText;
    const bool chained = m_nKind == kCrawl || m_nKind == kRoll;

    CTextBlock* first = nullptr;
    if (!region) {
        first = map.empty() ? nullptr : map.begin()->second;
    } else {
        int32_t key = 0;
        if (roll && !m_pLegacyFontTable)
            key = m_nRollDirection == 1 ? region->top : -region->bottom;
        else if (crawl)
            key = m_nCrawlDirection == 1 ? region->left : -region->right;
        if (chained) {
            first = map.FindAt(crawl ? CTextBlockMap::kHorizontal : CTextBlockMap::kVertical, key, *region);
        } else {
            auto it = map.end();
            for (auto i = map.begin(); i != map.end(); ++i) {
                if (i->first >= key) {
                    it = i;
                    break;
                }
            }
            first = it == map.end() ? nullptr : it->second;
        }
    }
    m_nBoundGlyphTexture.store(0);
    m_bInBegin = false;

    // Map order for kinds without an entry chain.
    auto mapPos = map.begin();
    if (!chained && first) {
        while (mapPos != map.end() && mapPos->second != first)
            ++mapPos;
    }
    const int32_t typed = m_nTypeOnPos.load();
    for (CTextBlock* b = first; b;) {
        int32_t key = 0;
        if (!chained) {
            key = mapPos->first;
        }
        if (m_nKind == kTypeOn && typed >= 0 && key > typed)
            break;
        bool draw = true;
        if (region && !Intersects(b->m_rect, *region)) {
            draw = false;
            bool passed = false;
            if (roll)
                passed = m_nRollDirection == 1 ? b->m_rect.top > region->bottom : b->m_rect.bottom < region->top;
            else if (crawl)
                passed = m_nCrawlDirection == 1 ? b->m_rect.left > region->right : b->m_rect.right < region->left;
            else
                passed = true;
            if (passed)
                break;
        }
        if (draw)
            DrawScaledTextBlock(this, b, compile, region, &g);
        if (chained) {
            b = b->m_pNext;
        } else {
            ++mapPos;
            b = mapPos == map.end() ? nullptr : mapPos->second;
        }
    }
    return true;
}

bool CWindow2D::DrawScaledTextBlock(CPrimitive* owner, CTextBlock* block, bool compile, const Rect32* region, CGL* gl)
{
    if (!owner || !block)
        return false;
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    if (m_bTypeOnOption1 && region) {
        const float v = m_nKind == kTypeOn ? GetTypeOnBlockFade(GetFrameBuffer(), block, &g)
                                           : VisiblePart(m_nKind, block->m_rect, *region);
        g.Color4f(1.0f, 1.0f, 1.0f, v * m_fOpacity.load());
    }
    // The block's list holds its unscaled content, so that the row scale is
    // applied once on every draw, never compiled into the list as well.
    const bool scaled = block->m_dScale != 1.0;
    if (scaled) {
        g.PushMatrix();
        g.Scalef(static_cast<float>(block->m_dScale), 1.0f, 1.0f);
    }
    m_nBoundGlyphTexture.store(0);
    DrawTextBlock(block, nullptr, compile ? 1 : 0, &g);
    EndGlyphBatch(&g);
    if (scaled)
        g.PopMatrix();
    return true;
}
