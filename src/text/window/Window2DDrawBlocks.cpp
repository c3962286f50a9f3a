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
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/TextBlock.h"
#include "text/window/TextBlockMap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <map>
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

// The scene render flag: true (front first) without a frame buffer.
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
    CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const bool frontFirst = IsFrontFirst();
    // Reused from frame to frame: drawing a frame allocates nothing.
    std::vector<CMyElementObj*>& deferred = m_state->drawScratch.elements;
    deferred.clear();
    m_state->boundGlyphTexture.store(0);
    m_state->glyphBatchOpen = false;

    auto flush = [&]() {
        for (CMyElementObj* element : deferred) {
            if (element->Kind() == orvia::engine2d::kElementCharacter)
                DrawCachedGlyphQuad(static_cast<CMyCharObj*>(element), &data, &g);
            else
                DrawEmbeddedImage(state, element, &g);
        }
        deferred.clear();
    };

    int32_t currentRow = -1;
    auto visit = [&](CMyElementObj* element) {
        if (element->IsDeleted() || element->AnimationMode())
            return;
        if (element->Line() != currentRow) {
            flush();
            currentRow = element->Line();
        }
        if (element->Kind() == orvia::engine2d::kElementRowBased)
            return;
        if (element->Kind() != orvia::engine2d::kElementCharacter) {
            if (!element->IsImage())
                return;
            if (frontFirst)
                deferred.push_back(element);
            else
                DrawEmbeddedImage(state, element, &g);
            return;
        }
        auto* character = static_cast<CMyCharObj*>(element);
        if (character->IsSpace())
            return;
        if (clip && !Intersects(character->GetRect(&data), *clip))
            return;
        const uint16_t rotationKey = character->Key();
        if (rotationKey == 0xFFFF) {
            DrawCachedGlyphQuad(character, &data, &g);
            return;
        }
        const CMyRotationRecord* record = data.RotationMap().Lookup(rotationKey);
        if (!record)
            return;
        const bool plain = !record->IsUpsideDown(frontFirst) && !character->IsUnderline();
        if (plain == frontFirst)
            DrawCachedGlyphQuad(character, &data, &g);
        else
            deferred.push_back(character);
    };

    // From the head with the scene render flag set, from the tail without it.
    const auto& elements = data.ElementList().Elements();
    if (frontFirst) {
        for (const auto& element : elements)
            visit(element.get());
    } else {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            visit(it->get());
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

namespace {

// Whether a block outside the clip lies on the side the moving text has
// already left (it is skipped; a block on the other side ends the walk).
bool HasLeftTheClip(int32_t kind, int32_t crawlDirection, int32_t rollDirection, const CWindow2D::Rect32& rect,
                    const CWindow2D::Rect32& clip)
{
    if (kind == CWindow2D::kRoll)
        return rollDirection == 1 ? rect.bottom <= clip.top : rect.top >= clip.bottom;
    if (kind == CWindow2D::kCrawl)
        return crawlDirection == 1 ? rect.right <= clip.left : rect.left >= clip.right;
    return false;
}

} // namespace

bool CWindow2D::DrawTextBlocks(uint8_t pass, CAnimationState* state, const Rect32* clip, CGL* gl)
{
    if (!m_state->textBlocks)
        return false;
    CTextBlockMap& map = *m_state->textBlocks;
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    // Blocks drawn after the walk, sorted by drawing key (they stay the
    // map's); the list is reused from frame to frame.
    std::vector<std::pair<int32_t, CTextBlock*>>& deferred = m_state->drawScratch.blocks;
    deferred.clear();
    // Room for every block of the map at once: a crawl that brings more of
    // its blocks into the picture frame by frame does not grow the list on
    // air (only a new text, with more blocks, makes it larger).
    if (deferred.capacity() < map.size())
        deferred.reserve(map.size());
    const auto byKey = [](const std::pair<int32_t, CTextBlock*>& a, const std::pair<int32_t, CTextBlock*>& b) {
        return a.first < b.first;
    };
    // After the blocks already there under the same key.
    const auto defer = [&](int32_t key, CTextBlock* block) {
        const std::pair<int32_t, CTextBlock*> entry{key, block};
        deferred.insert(std::upper_bound(deferred.begin(), deferred.end(), entry, byKey), entry);
    };
    m_state->typeOnPos = -1;
    m_state->typeOnTotal = -1;
    const bool legacy = m_state->legacyFontTable != nullptr;

    int32_t startKey = 0;
    if (clip) {
        switch (m_state->kind) {
        case kText:
        case kRoll:
            startKey = legacy ? 0 : (m_state->rollDirection == 1 ? clip->top : -clip->bottom);
            break;
        case kCrawl:
            startKey = m_state->crawlDirection == 1 ? clip->left : -clip->right;
            break;
        case kTypeOn:
            if (state && !map.empty()) {
                const CTextBlock* last = std::prev(map.end())->second;
                const int32_t total = std::prev(map.end())->first
                                      + (last->HasChildren() ? static_cast<int32_t>(last->Children()->size()) : 0);
                // The single-precision epsilon lets 100 % reach the total.
                const double percent = state->GetAttribute(orvia::attr::EffectPct, true);
                m_state->typeOnPos = static_cast<int32_t>(std::floor((percent + 1.1920928955078125e-7) * 0.01 * total));
                m_state->typeOnTotal = total;
            }
            break;
        default:
            break;
        }
    }
    auto position = map.begin();
    if (clip) {
        while (position != map.end() && position->first < startKey)
            ++position;
    }

    m_state->boundGlyphTexture = 0;
    m_state->glyphBatchOpen = false;
    const bool frontFirst = IsFrontFirst();
    const int32_t rows = GetRowCount();
    m_state->UpdatePauseState();

    const bool chain = m_state->kind == kCrawl || m_state->kind == kRoll;
    CTextBlock* block = nullptr;
    if (chain) {
        const Rect32 everywhere{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
        block = map.FindAt(m_state->kind, startKey, clip ? *clip : everywhere);
    } else if (position != map.end()) {
        block = position->second;
    }
    while (block) {
        const int32_t key = chain ? block->m_nSequenceKey : position->first;
        bool skip = false;
        if (clip && !block->m_rect.Intersects(*clip)) {
            if (m_state->kind == kText || HasLeftTheClip(m_state->kind, m_state->crawlDirection, m_state->rollDirection, block->m_rect, *clip))
                skip = true;
            else if (legacy)
                skip = true;
            else
                break;
        }
        if (!skip && m_state->kind == kTypeOn && m_state->typeOnPos >= 0 && key > m_state->typeOnPos && !block->HasChildren())
            skip = true;
        if (!skip) {
            if (legacy) {
                defer(block->m_nGroup, block);
            } else if (!block->HasChildren() && pass == 0) {
                defer(rows - block->m_nGroup, block);
            } else if (m_state->kind == kTypeOn) {
                DrawTextBlock(block, clip, 0, &g);
            } else if (pass == 1 && block->HasChildren() && !block->m_elements.empty()) {
                const auto* first = dynamic_cast<const CLegacy2DElement*>(block->m_elements.front());
                const int32_t order = first && first->RowBased() ? first->RowBased()->Priority() : 0;
                // Before the blocks already there under the same order.
                const std::pair<int32_t, CTextBlock*> entry{order, block};
                deferred.insert(std::lower_bound(deferred.begin(), deferred.end(), entry, byKey), entry);
            }
        }
        if (chain) {
            block = block->m_pNext;
        } else {
            ++position;
            block = position != map.end() ? position->second : nullptr;
        }
    }

    if (frontFirst) {
        for (auto it = deferred.rbegin(); it != deferred.rend(); ++it)
            DrawTextBlock(it->second, clip, 0, &g);
    } else {
        for (const auto& entry : deferred)
            DrawTextBlock(entry.second, clip, 0, &g);
    }
    m_state->lastTypeOnPos = m_state->typeOnPos.load();
    EndGlyphBatch(&g);
    return true;
}

bool CWindow2D::DrawTextBlock(CTextBlock* block, const Rect32* region, int32_t compile, CGL* gl)
{
    if (!block || block->m_elements.empty())
        return false;
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    if (m_state->typeOnOption1 && region) {
        const float v = m_state->kind == kTypeOn ? GetTypeOnBlockFade(GetFrameBuffer(), block, &g)
                                           : VisiblePart(m_state->kind, block->m_rect, *region);
        g.Color4f(1.0f, 1.0f, 1.0f, v * m_state->opacity.load());
    }
    if (block->HasChildren())
        return DrawBlockAndChildren(block, region, compile != 0, &g);

    CMyDisplayData& data = m_state->engineWindow.DisplayData();
    if (block->m_nDisplayList == 0) {
        uint32_t list = 0;
        if (compile) {
            // Glyph pages are uploaded now: an upload compiled into the list
            // would reach the texture only when this list runs, after lists
            // drawn earlier had bound the page empty.
            EndGlyphBatch(&g);
            // Glyphs the pages have forgotten are cached again first, so that
            // each page is sent once.
            block->m_glyphTextureHolds.clear();
            for (CMyElementObj* element : block->m_elements) {
                if (element && element->Kind() == orvia::engine2d::kElementCharacter)
                    LookupCachedChar(nullptr, static_cast<CMyCharObj*>(element), data, &g, true);
            }
            for (CMyElementObj* element : block->m_elements) {
                if (!element || element->Kind() != orvia::engine2d::kElementCharacter)
                    continue;
                float quad[8];
                BindCachedCharQuad(nullptr, static_cast<CMyCharObj*>(element), data, quad, &g, nullptr);
            }
            list = g.GenLists(1);
            g.NewList(list, GL_COMPILE);
            m_state->boundGlyphTexture.store(0);
            m_state->glyphBatchOpen = false;
        }
        for (CMyElementObj* element : block->m_elements) {
            if (!element)
                continue;
            if (element->Kind() == orvia::engine2d::kElementCharacter) {
                auto* character = static_cast<CMyCharObj*>(element);
                DrawCachedGlyphQuad(character, &data, &g, compile ? &block->m_glyphTextureHolds : nullptr);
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
    const bool frontFirst = IsFrontFirst();
    // The template of the block's first element may have a background.
    const auto* first = block->m_elements.empty() ? nullptr
                                                  : dynamic_cast<const CLegacy2DElement*>(block->m_elements.front());
    const int32_t backgroundKind = first && first->RowBased() ? first->RowBased()->BackgroundKind() : 0;
    const bool background = backgroundKind == 2 || backgroundKind == 3 || backgroundKind == 4;
    auto drawBackground = [&] {
        EndGlyphBatch(&g);
        g.Disable(GL_CULL_FACE, nullptr);
        DrawBlockBackground(block, compile, &g);
    };
    if (background && !frontFirst) {
        drawBackground();
        EndGlyphBatch(&g);
        g.FrontFace(GL_CCW);
        g.Enable(GL_CULL_FACE, nullptr);
        g.CullFace(GL_BACK);
    }
    DrawChildBlocks(block, region, compile, &g);
    if (m_state->typeOnOption1)
        g.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (background && frontFirst)
        drawBackground();
    EndGlyphBatch(&g);
    if (m_state->cullEnabled)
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
    const bool crawl = m_state->kind == kCrawl;
    const bool roll = m_state->kind == kRoll || m_state->kind == kText;
    const bool chained = m_state->kind == kCrawl || m_state->kind == kRoll;

    CTextBlock* first = nullptr;
    if (!region) {
        first = map.empty() ? nullptr : map.begin()->second;
    } else {
        int32_t key = 0;
        if (roll && !m_state->legacyFontTable)
            key = m_state->rollDirection == 1 ? region->top : -region->bottom;
        else if (crawl)
            key = m_state->crawlDirection == 1 ? region->left : -region->right;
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
    m_state->boundGlyphTexture.store(0);
    m_state->glyphBatchOpen = false;

    // Map order for kinds without an entry chain.
    auto mapPos = map.begin();
    if (!chained && first) {
        while (mapPos != map.end() && mapPos->second != first)
            ++mapPos;
    }
    const int32_t typed = m_state->typeOnPos.load();
    for (CTextBlock* b = first; b;) {
        int32_t key = 0;
        if (!chained) {
            key = mapPos->first;
        }
        if (m_state->kind == kTypeOn && typed >= 0 && key > typed)
            break;
        bool draw = true;
        if (region && !Intersects(b->m_rect, *region)) {
            draw = false;
            bool passed = false;
            if (roll)
                passed = m_state->rollDirection == 1 ? b->m_rect.top > region->bottom : b->m_rect.bottom < region->top;
            else if (crawl)
                passed = m_state->crawlDirection == 1 ? b->m_rect.left > region->right : b->m_rect.right < region->left;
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
    if (m_state->typeOnOption1 && region) {
        const float v = m_state->kind == kTypeOn ? GetTypeOnBlockFade(GetFrameBuffer(), block, &g)
                                           : VisiblePart(m_state->kind, block->m_rect, *region);
        g.Color4f(1.0f, 1.0f, 1.0f, v * m_state->opacity.load());
    }
    // The block's list holds its unscaled content, so that the row scale is
    // applied once on every draw, never compiled into the list as well.
    const bool scaled = block->m_dScale != 1.0;
    if (scaled) {
        g.PushMatrix();
        g.Scalef(static_cast<float>(block->m_dScale), 1.0f, 1.0f);
    }
    m_state->boundGlyphTexture.store(0);
    DrawTextBlock(block, nullptr, compile ? 1 : 0, &g);
    EndGlyphBatch(&g);
    if (scaled)
        g.PopMatrix();
    return true;
}
