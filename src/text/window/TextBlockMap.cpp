#include "text/window/TextBlockMap.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "render/GLObjectRelease.h"
#include "text/window/TextBlock.h"
#include "text/window/VertexArray.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

CTextBlockMap::CTextBlockMap()
    : m_pVertexArray(std::make_unique<CVertexArray>())
{
}

CTextBlockMap::~CTextBlockMap()
{
    Clear(m_bOwnsBlocks, true);
}

void CTextBlockMap::Clear(bool deleteLists, bool deleteBlocks, CGL* gl)
{
    if (deleteLists && !m_blocks.empty()) {
        for (auto& [key, block] : m_blocks) {
            if (!block)
                continue;
            if (block->m_nDisplayList != 0) {
                // The caller's GL is drawing now; without one, and without
                // a context here (a window destroyed on the user-interface
                // thread), a host list waits for the next holder of one.
                if (gl)
                    gl->DeleteLists(block->m_nDisplayList, 1);
                else
                    orvia::ReleaseDisplayListsOf(orvia::GLObjectMaker::Of(GL(ContextTypeThread)),
                                                 block->m_nDisplayList, 1);
                // The name is gone: a later clear must not free it again.
                block->m_nDisplayList = 0;
            }
            block->m_glyphTextureHolds.clear();
            block->m_elements.clear();
            if (CTextBlockMap* children = block->Children())
                children->Clear(deleteLists, deleteBlocks, gl);
            if (deleteBlocks) {
                delete block;
                block = nullptr;
            }
        }
    }
    if (deleteBlocks)
        m_blocks.clear();
    m_pVertexArray.reset();
    m_bounds = kEmptyBounds;
}

CTextBlockMap::Rect32 CTextBlockMap::AddBounds(const Rect32& rect)
{
    m_bounds.left = std::min(m_bounds.left, rect.left);
    m_bounds.top = std::min(m_bounds.top, rect.top);
    m_bounds.right = std::max(m_bounds.right, rect.right);
    m_bounds.bottom = std::max(m_bounds.bottom, rect.bottom);
    return m_bounds;
}

CTextBlockMap::iterator CTextBlockMap::Insert(int32_t key, CTextBlock* block)
{
    return m_blocks.insert({key, block});
}

CTextBlockMap::iterator CTextBlockMap::Find(int32_t key)
{
    const auto it = m_blocks.lower_bound(key);
    return (it != m_blocks.end() && it->first == key) ? it : m_blocks.end();
}

CTextBlock* CTextBlockMap::FindAt(int32_t direction, int32_t key, const Rect32& rect) const
{
    if (direction != kHorizontal && direction != kVertical)
        return nullptr;
    const auto it = m_blocks.lower_bound(key);
    if (it == m_blocks.end() || !it->second)
        return nullptr;
    CTextBlock* kept = it->second;
    // Blockers always lie earlier in the chain; the step bound only guards
    // against links that a caller set by hand into a cycle.
    size_t steps = m_blocks.size();
    for (CTextBlock* cur = kept->m_pBlocker; cur && steps > 0; cur = cur->m_pBlocker, --steps) {
        if (cur->m_rect.Intersects(rect))
            kept = cur;
    }
    return kept;
}

bool CTextBlockMap::ShuffleOrder(const RandomSource& random)
{
    if (m_pOrder)
        m_pOrder->clear();
    else
        m_pOrder = std::make_unique<std::list<int32_t>>();

    std::vector<CTextBlock*> group;
    for (const auto& [key, block] : m_blocks) {
        if (!block)
            continue;
        if (!group.empty() && group.front()->m_nGroup != block->m_nGroup)
            ShuffleGroup(group, random);
        group.push_back(block);
    }
    ShuffleGroup(group, random);
    return true;
}

void CTextBlockMap::ShuffleGroup(std::vector<CTextBlock*>& group, const RandomSource& random)
{
    for (size_t n = group.size(); n > 0; --n) {
        const int32_t draw = random ? random() : std::rand();
        const size_t r = static_cast<size_t>(draw < 0 ? -static_cast<int64_t>(draw) : draw) % n;
        CTextBlock* taken = group[r];
        m_pOrder->push_back(taken->m_nSequenceKey);
        if (CTextBlockMap* children = taken->Children())
            children->ShuffleOrder(random);
        group[r] = group[n - 1];
    }
    group.clear();
}

bool CTextBlockMap::Renumber(int32_t firstKey)
{
    if (!m_pOrder || m_pOrder->empty())
        return false;

    std::vector<CTextBlock*> ordered;
    std::set<CTextBlock*> taken;
    for (const int32_t key : *m_pOrder) {
        const auto it = Find(key);
        if (it != m_blocks.end() && it->second && taken.insert(it->second).second)
            ordered.push_back(it->second);
    }
    // Blocks the order list does not name keep their place after the
    // ordered ones, so that none is dropped from the map (and leaked).
    for (const auto& [key, block] : m_blocks) {
        if (block && taken.insert(block).second)
            ordered.push_back(block);
    }

    Clear(false, true);
    m_pVertexArray = std::make_unique<CVertexArray>();

    int64_t next = firstKey;
    for (CTextBlock* block : ordered) {
        const int32_t key = static_cast<int32_t>(std::clamp<int64_t>(next, INT_MIN, INT_MAX));
        block->m_nSequenceKey = key;
        int64_t span = 1;
        if (CTextBlockMap* children = block->Children()) {
            children->Renumber(key);
            // An empty child map still takes one key, so keys stay distinct.
            span = std::max<int64_t>(1, static_cast<int64_t>(children->size()));
        }
        m_blocks.insert({key, block});
        next += span;
    }
    return true;
}

bool CTextBlockMap::Overlaps(int32_t direction, const CTextBlock& a, const CTextBlock& b)
{
    if (direction == kVertical)
        return b.m_rect.bottom > a.m_rect.top && a.m_rect.bottom > b.m_rect.top;
    return a.m_rect.left < b.m_rect.right && b.m_rect.left < a.m_rect.right;
}

void CTextBlockMap::BuildEntryChain(int32_t direction)
{
    if (direction != kHorizontal && direction != kVertical)
        return;

    // The scratch order: refers to the blocks, never owns them.
    std::multimap<int64_t, CTextBlock*> sorted;
    for (const auto& [key, block] : m_blocks) {
        if (!block)
            continue;
        const Rect32& r = block->m_rect;
        int64_t order = 0;
        if (direction == kVertical)
            order = m_bTopFirst ? int64_t{r.top} : -int64_t{r.bottom};
        else
            order = m_bLeftFirst ? int64_t{r.left} : -int64_t{r.right};
        sorted.insert({order, block});
    }

    std::vector<CTextBlock*> chain;
    chain.reserve(sorted.size());
    for (const auto& entry : sorted)
        chain.push_back(entry.second);

    CTextBlock* last = nullptr;
    for (size_t i = 0; i < chain.size(); ++i) {
        CTextBlock* cur = chain[i];
        CTextBlock* nxt = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        if (i == 0) {
            cur->m_pPrevious = nullptr;
            cur->m_pBlocker = nullptr;
        }
        cur->m_pNext = nxt;
        if (nxt) {
            nxt->m_pPrevious = cur;
            if (Overlaps(direction, *cur, *nxt)) {
                nxt->m_pBlocker = cur;
                last = cur;
            } else {
                if (cur->m_pBlocker && Overlaps(direction, *cur->m_pBlocker, *nxt))
                    last = cur->m_pBlocker;
                nxt->m_pBlocker = last;
            }
        }
        if (CTextBlockMap* children = cur->Children())
            children->BuildEntryChain(direction);
    }
}

std::unique_ptr<CTextBlockMap> CTextBlockMap::CollectGroupStarts(int32_t* lastGroup) const
{
    int32_t ownLast = INT_MIN;
    int32_t& last = lastGroup ? *lastGroup : ownLast;
    auto starts = std::make_unique<CTextBlockMap>();
    starts->SetOwnsBlocks(false);
    for (const auto& [key, block] : m_blocks) {
        if (!block)
            continue;
        if (const CTextBlockMap* children = block->Children()) {
            const std::unique_ptr<CTextBlockMap> inner = children->CollectGroupStarts(&last);
            starts->Merge(*inner);
        } else if (block->m_nGroup != last) {
            starts->Insert(key, block);
            last = block->m_nGroup;
        }
    }
    return starts;
}

void CTextBlockMap::Merge(const CTextBlockMap& other)
{
    for (const auto& [key, block] : other.m_blocks)
        m_blocks.insert({key, block});
}
